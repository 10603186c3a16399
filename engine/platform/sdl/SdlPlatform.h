#pragma once
// SdlPlatform: drives a runtime from an SDL window. Each Step() takes the window's events (pointer
// input, size changes, focus, quit), runs one frame with the real time step (or the fixed one),
// shows it and waits as the runtime's target frame rate and vsync count say.
//
// While the window has lost focus (or is minimised or hidden) no frames run and touches that were
// down are cancelled; the runtime tells the game's components of the loss and of the return
// (Runtime::FocusChanged). The first frame after the return gets the real time elapsed, which the
// runtime clamps to its largest time step. Closing the window or pressing Escape asks to close;
// the program then calls Runtime::Quit(), which writes the preferences.

#include <cstdint>
#include <functional>

#include "engine/core/Runtime.h"
#include "engine/device/Platform.h"
#include "engine/platform/sdl/FramePacer.h"
#include "engine/platform/sdl/SdlRumble.h"
#include "engine/platform/sdl/SdlTouchInput.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace Engine {

class SdlPlatform final : public IPlatform {
public:
    // Called with the frame about to run (1 = the first), before the window's events are taken:
    // events pushed onto SDL's queue here show in that frame's input.
    using BeforeFrame = std::function<void(uint64_t frame)>;
    // Called after a frame was drawn, before it is shown (screenshots read the back buffer here).
    using AfterRender = std::function<void(uint64_t frame)>;

    // Neither is owned; both must outlive the platform. The window must be open.
    SdlPlatform(Runtime& runtime, SdlWindow& window);

    // Fixed time step, no waiting and no vsync: the same frames on every run (tests). Default off.
    void SetFixedStep(bool fixed) { _fixedStep = fixed; }
    void SetBeforeFrame(BeforeFrame callback) { _beforeFrame = std::move(callback); }
    void SetAfterRender(AfterRender callback) { _afterRender = std::move(callback); }
    // The rumble that follows game controllers coming and going through the window's events; not
    // owned, nullptr for none.
    void SetRumble(SdlRumble* rumble) { _rumble = rumble; }

    // Takes pending events, then runs, shows and paces one frame unless paused (then it waits up
    // to a tenth of a second for an event). True when a frame ran.
    bool Step() override;
    // Applies one window event; Step calls it for each event it takes.
    void HandleEvent(const SDL_Event& event);

    bool Paused() const { return _paused; }
    // The window was closed or Escape pressed.
    bool CloseRequested() const override { return _closeRequested; }
    SdlTouchInput& Touch() { return _touch; }
    // The event type this platform's scripted cancels use (a registered SDL user event; code =
    // touch id).
    uint32_t CancelEventType() const { return _cancelEvent; }

private:
    void RefreshSizes();
    void SetPaused(bool paused);
    // Applies the runtime's vsync count when it changed.
    void UpdateSwapInterval();
    static double Now();

    Runtime& _runtime;
    SdlWindow& _window;
    InputSystem& _input;
    SdlTouchInput _touch;
    FramePacer _pacer;
    BeforeFrame _beforeFrame;
    AfterRender _afterRender;
    SdlRumble* _rumble = nullptr;
    uint32_t _cancelEvent = 0;
    uint32_t _windowId = 0;
    bool _fixedStep = false;
    bool _paused = false;
    bool _closeRequested = false;
    int _swapInterval = -1;  // as last asked; -1: never asked
    bool _swapHonoured = false;
    uint64_t _preparedFrame = 0;  // the last frame BeforeFrame was called for
    double _lastFrameTime = -1;  // Now() at the start of the last frame; -1 before the first
};

}  // namespace Engine
