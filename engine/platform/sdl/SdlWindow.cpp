/*
 * Opens a window with an OpenGL ES 3.0 context, tracks its sizes, shows frames and reads them
 * back. Open goes step by step, and a failure after video has started calls Close, which undoes
 * only the steps that were reached. RefreshSizes has to follow a size change, because it sets both
 * the viewport and the drawable size that ReadPixels uses.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include <algorithm>

#include <GLES3/gl3.h>
#include <SDL.h>

namespace Engine {

namespace {

// Portrait 9:16, 90% of the usable screen height (or width, on a narrow screen).
void FitPortrait(int& width, int& height) {
    SDL_Rect usable{0, 0, 1280, 800};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) usable = {0, 0, 1280, 800};
    height = usable.h * 9 / 10;
    width = height * 9 / 16;
    // A 1920 by 1040 area gives 526 by 936 and passes this test. A 600 by 1200 area gives a width
    // of 607, over the limit of 540, so the window becomes 540 by 960.
    if (width > usable.w * 9 / 10) {
        width = usable.w * 9 / 10;
        height = width * 16 / 9;
    }
    width = std::max(width, 90);
    height = std::max(height, 160);
}

}  // namespace

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const SdlWindowSettings& settings, std::string& error) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    _videoStarted = true;
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    int width = settings.width, height = settings.height;
    // If either size is missing both are replaced: a width given alone is not kept.
    if (width <= 0 || height <= 0) FitPortrait(width, height);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!_window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        Close();
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        Close();
        return false;
    }
    if (SDL_GL_MakeCurrent(_window, _context) != 0) {
        error = std::string("cannot make the OpenGL ES context current: ") + SDL_GetError();
        Close();
        return false;
    }
    RefreshSizes();
    return true;
}

void SdlWindow::Close() {
    // The context goes before its window, and the window before the video subsystem. Each field is
    // reset, so a second Close does nothing.
    if (_context) SDL_GL_DeleteContext(_context);
    _context = nullptr;
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
    if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _videoStarted = false;
}

void SdlWindow::RefreshSizes() {
    if (!_window) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    _windowSize = {float(w), float(h)};
    SDL_GL_GetDrawableSize(_window, &w, &h);
    _drawableSize = {float(w), float(h)};
    glViewport(0, 0, w, h);
}

bool SdlWindow::SetSwapInterval(int interval) { return _window && SDL_GL_SetSwapInterval(interval) == 0; }

double SdlWindow::RefreshRate() const {
    if (!_window) return 0;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    // SDL gives 0 for an unknown rate, the same as the failure returns above;
    // FramePacer::FrameBudget then assumes 60.
    return mode.refresh_rate;
}

void SdlWindow::Swap() {
    if (_window) SDL_GL_SwapWindow(_window);
}

// Call this after drawing and before Swap, since the back buffer's contents are undefined once
// swapped.
bool SdlWindow::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    width = int(_drawableSize.x);
    height = int(_drawableSize.y);
    if (!_window || width <= 0 || height <= 0) return false;
    rgba.resize(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL's rows start at the bottom.
    const size_t stride = size_t(width) * 4;
    std::vector<uint8_t> row(stride);
    // Swaps rows from the outside in: with a height of 5, rows 0 and 4 then 1 and 3 trade places,
    // and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* top = rgba.data() + size_t(y) * stride;
        uint8_t* bottom = rgba.data() + size_t(height - 1 - y) * stride;
        std::copy(top, top + stride, row.begin());
        std::copy(bottom, bottom + stride, top);
        std::copy(row.begin(), row.end(), bottom);
    }
    return true;
}

}  // namespace Engine
