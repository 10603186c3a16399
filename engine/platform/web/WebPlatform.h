#pragma once
// WebPlatform: drives a runtime in the browser. A WebGL2 context on the page's canvas, sized to the
// canvas's CSS size times the device pixel ratio (capped), with the drawing-buffer size read back as
// the screen size, and sized again whenever the window resizes; touch and mouse events through one
// TouchRouter; the browser's animation frame as the loop, with real time steps (the first after a
// start or a return to play is a nominal 1/60 s, so nothing jumps); a lost WebGL context waited out
// (the loss's default prevented, so the browser restores it) and every GL object rebuilt on restore.
//
// One pause, with reasons: play stops while any reason holds (the page hidden, the WebGL context
// lost, the page covering the game), no frame runs and no game time passes, every finger is lifted
// when it starts, and play goes on where it was when the last reason ends. The page hidden and
// shown again also reach the game's components (Runtime::FocusChanged: its pause panel opens).
//
// The platform knows nothing of the renderer: an IWebGraphics builds and forgets the GL objects.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/device/Platform.h"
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

// Why play is paused; several may hold at once.
enum class PauseReason : uint8_t {
    PageHidden = 1 << 0,   // the tab is in the background or the phone is locked
    ContextLost = 1 << 1,  // the browser took the WebGL context away: nothing could be seen
    Covered = 1 << 2,      // the page shows something over the game (a prompt to turn the phone)
};

struct WebPlatformSettings {
    std::string canvas = "#canvas";  // CSS selector of the canvas
    double maxPixelRatio = 2.0;      // device pixel ratios above this draw at this ratio (fill rate)
    bool antialias = true;           // multisampled drawing buffer
};

class WebPlatform final : public IPlatform {
public:
    WebPlatform(Runtime& runtime, WebPlatformSettings settings = {});
    ~WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // Makes the WebGL2 context, sizes the canvas, builds the graphics and starts listening to the
    // page. False, with the reason, when the browser gives no WebGL2 or the graphics fail to build.
    bool Start(IWebGraphics& graphics, std::string& error);
    // Starts the animation-frame loop; returns at once (the browser calls Step back every frame).
    void Run();
    // One frame at the animation frame's time, unless paused; after a frame in which the game
    // asked to quit, quits the runtime and ends the loop. True when a frame ran.
    bool Step() override;

    // Called after each frame run (not while paused or before Start).
    void SetAfterFrame(std::function<void()> afterFrame) { _afterFrame = std::move(afterFrame); }
    // Called when the page is hidden, after play paused (save what must survive a closed tab).
    void SetOnHidden(std::function<void()> onHidden) { _onHidden = std::move(onHidden); }

    // Starts or ends one reason to pause.
    void SetPaused(PauseReason reason, bool paused);
    // True while any reason holds (no frames run).
    bool Paused() const { return _pauseReasons != 0; }
    bool PausedFor(PauseReason reason) const { return (_pauseReasons & uint8_t(reason)) != 0; }
    // True from a context loss until its restore (paused, nothing is drawn).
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
    double _frameMs = 0;       // the animation frame's time stamp
    double _lastFrameMs = -1;  // negative: the next frame takes a nominal step
    double _cssWidth = 0, _cssHeight = 0, _pixelRatio = 1;
    int _bufferWidth = 0, _bufferHeight = 0;
    uint8_t _pauseReasons = 0;  // PauseReason bits
    bool _contextLost = false;
    bool _running = false;
};

}  // namespace Engine
