#pragma once
// OffscreenContext: a GLES 3.0 context without a window, for render tests and benchmarks (native
// only). It asks EGL for Mesa's surfaceless platform first, then the default display with a small
// pbuffer, makes the context current and binds a framebuffer of the given size (RGBA8 colour,
// 24-bit depth) for the renderer to draw into.

#include <string>

namespace Engine {

class OffscreenContext {
public:
    OffscreenContext() = default;
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Makes the context current with a width x height framebuffer bound. False, with the reason
    // (no EGL display, no GLES 3 config, ...), when no context can be made.
    bool Create(int width, int height, std::string& error);
    // The GL_RENDERER string of the context ("llvmpipe ..." on Mesa's software rasterizer).
    const std::string& RendererName() const { return _rendererName; }
    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    void Destroy();

    void* _display = nullptr;
    void* _context = nullptr;
    void* _surface = nullptr;
    unsigned _framebuffer = 0;
    unsigned _colorBuffer = 0;
    unsigned _depthBuffer = 0;
    int _width = 0;
    int _height = 0;
    std::string _rendererName;
};

}  // namespace Engine
