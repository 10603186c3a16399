#pragma once
// SdlWindow: the desktop game's window with its OpenGL ES 3.0 context (SDL2). Portrait 9:16 by
// default, as large as fits the screen; resizable and high-DPI aware, so the drawable size in
// pixels can differ from the window size in points and is re-read after every window event.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Window;

namespace Engine {

struct SdlWindowSettings {
    std::string title = "Tapewise";  // window title
    int width = 0;                   // window size in points; 0 (either): 9:16 fitted to the screen
    int height = 0;
    bool fullscreen = false;         // desktop-sized fullscreen instead of a window
    bool hidden = false;             // never shown (tests and screenshots on a real desktop)
};

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Starts SDL's video, opens the window and makes a GLES 3.0 context current. False, with the
    // reason, when any step fails (no display, no GLES 3 driver); nothing stays open then.
    bool Open(const SdlWindowSettings& settings, std::string& error);
    // Closes the context and the window and stops SDL's video; safe to call twice.
    void Close();
    bool IsOpen() const { return _window != nullptr; }

    // Re-reads the window and drawable sizes and sets the GL viewport to the drawable.
    void RefreshSizes();
    Vector2 WindowSize() const { return _windowSize; }      // points
    Vector2 DrawableSize() const { return _drawableSize; }  // pixels

    // Asks for a swap interval (0: no vsync, n: every n-th refresh). False when the driver refuses.
    bool SetSwapInterval(int interval);
    // The display's refresh rate in Hz, or 0 when SDL does not know it.
    double RefreshRate() const;
    // Shows the frame drawn into the back buffer.
    void Swap();
    // The back buffer as drawn so far (call before Swap): RGBA8, top row first.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;

    SDL_Window* Handle() const { return _window; }

private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _videoStarted = false;
    Vector2 _windowSize{0};
    Vector2 _drawableSize{0};
};

}  // namespace Engine
