#pragma once
// WebPlatform: drives a runtime in the browser. A WebGL2 context on the page's canvas, sized to the
// canvas's CSS size times the device pixel ratio (capped), with the drawing-buffer size read back as
// the screen size, and sized again whenever the window resizes; touch and mouse events through one
// TouchRouter; the browser's animation frame as the loop, with real time steps (the first after a
// start or a return to the page is a nominal 1/60 s, so nothing jumps); play paused while the page
// is hidden; a lost WebGL context waited out (the loss's default prevented, so the browser restores
// it) and every GL object rebuilt on restore.
//
// The platform knows nothing of the renderer: an IWebGraphics builds and forgets the GL objects.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/web/TouchRouter.h"

namespace Engine {

// The GL side of the page: what to build on a fresh context and what to forget on a lost one.
class IWebGraphics {
public:
    virtual ~IWebGraphics() = default;
    // The context is current: build every GL object. False, with the reason, when that fails.
    virtual bool OnContextReady(std::string& error) = 0;
    // The context is gone: forget every GL object without touching GL, and stop drawing.
    virtual void OnContextLost() = 0;
};

struct WebPlatformSettings {
    std::string canvas = "#canvas";  // CSS selector of the canvas
    double maxPixelRatio = 2.0;      // device pixel ratios above this draw at this ratio (fill rate)
    bool antialias = true;           // multisampled drawing buffer
};

class WebPlatform {
public:
    WebPlatform(Runtime& runtime, WebPlatformSettings settings = {});
    ~WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // Makes the WebGL2 context, sizes the canvas, builds the graphics and starts listening to the
    // page. False, with the reason, when the browser gives no WebGL2 or the graphics fail to build.
    bool Start(IWebGraphics& graphics, std::string& error);
    // Starts the animation-frame loop; returns at once (the browser calls back every frame).
    void Run();

    // Called after each frame run (not while paused or before Start).
    void SetAfterFrame(std::function<void()> afterFrame) { _afterFrame = std::move(afterFrame); }
    // Called when the page is hidden, after play paused (save what must survive a closed tab).
    void SetOnHidden(std::function<void()> onHidden) { _onHidden = std::move(onHidden); }

    // True while the page is hidden (no frames run).
    bool Paused() const { return _paused; }
    // True from a context loss until its restore (frames run, nothing is drawn).
    bool ContextLost() const { return _contextLost; }
    // The drawing buffer as the browser gave it, in pixels (the input system's screen size).
    int BufferWidth() const { return _bufferWidth; }
    int BufferHeight() const { return _bufferHeight; }
    // The device pixel ratio in use, after the cap.
    double PixelRatio() const { return _pixelRatio; }
    // The canvas's size in CSS pixels.
    double CssWidth() const { return _cssWidth; }
    double CssHeight() const { return _cssHeight; }

private:
    void Resize();
    bool Tick(double timeMs);
    void SetHidden(bool hidden);
    void Lose();
    void Restore();

    // The browser's callbacks (html5.h signatures), in WebPlatform.cpp.
    friend struct WebPlatformEvents;

    Runtime& _runtime;
    WebPlatformSettings _settings;
    TouchRouter _touches;
    IWebGraphics* _graphics = nullptr;
    intptr_t _context = 0;
    std::function<void()> _afterFrame;
    std::function<void()> _onHidden;
    double _lastFrameMs = -1;  // negative: the next frame takes a nominal step
    double _cssWidth = 0, _cssHeight = 0, _pixelRatio = 1;
    int _bufferWidth = 0, _bufferHeight = 0;
    bool _paused = false;
    bool _contextLost = false;
    bool _running = false;
};

}  // namespace Engine
