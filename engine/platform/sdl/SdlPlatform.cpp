#include "engine/platform/sdl/SdlPlatform.h"

#include <chrono>
#include <thread>

#include "engine/device/Screen.h"

namespace Engine {

SdlPlatform::SdlPlatform(Runtime& runtime, SdlWindow& window)
    : _runtime(runtime), _window(window), _input(runtime.GetSystem<InputSystem>()), _touch(_input) {
    _cancelEvent = SDL_RegisterEvents(1);
    _windowId = SDL_GetWindowID(window.Handle());
    RefreshSizes();
}

double SdlPlatform::Now() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

void SdlPlatform::RefreshSizes() {
    _window.RefreshSizes();
    _touch.SetSizes(_window.WindowSize(), _window.DrawableSize());
    const Vector2 drawable = _window.DrawableSize();
    if (drawable.x > 0 && drawable.y > 0) _runtime.GetSystem<ScreenSystem>().SetSize(drawable);
}

void SdlPlatform::SetPaused(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    // No up will arrive for a finger held while the window goes away.
    if (paused) _touch.CancelAll();
    _pacer.Reset();
    // The game may answer (its pause panel opens) before the last frame is left on the screen.
    _runtime.FocusChanged(!paused);
}

void SdlPlatform::HandleEvent(const SDL_Event& event) {
    if (_touch.Handle(event)) return;
    if (_rumble && _rumble->Handle(event)) return;
    if (_cancelEvent != uint32_t(-1) && event.type == _cancelEvent) {
        _touch.Cancel(event.user.code);
        return;
    }
    switch (event.type) {
        case SDL_QUIT:
            _closeRequested = true;
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE) _closeRequested = true;
            break;
        case SDL_WINDOWEVENT:
            // Events of another window (one closed earlier in this process) are not ours.
            if (event.window.windowID != _windowId) break;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    _closeRequested = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    SetPaused(false);
                    RefreshSizes();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    RefreshSizes();
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void SdlPlatform::UpdateSwapInterval() {
    const int wanted = _fixedStep ? 0 : _runtime.VSyncCount();
    if (wanted == _swapInterval) return;
    _swapInterval = wanted;
    _swapHonoured = _window.SetSwapInterval(wanted);
    _pacer.Reset();
}

bool SdlPlatform::Step() {
    // Once per frame, even when the frame is held back by a pause after its events were pushed.
    const uint64_t next = _runtime.FrameCount() + 1;
    if (_beforeFrame && !_paused && next != _preparedFrame) {
        _preparedFrame = next;
        _beforeFrame(next);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    if (_closeRequested) return false;
    if (_paused) {
        if (SDL_WaitEventTimeout(&event, 100)) HandleEvent(event);
        return false;
    }

    UpdateSwapInterval();
    const double start = Now();
    if (_fixedStep) {
        _runtime.Frame();
    } else {
        // The first frame has no previous one to measure from: it takes the fixed step. After a
        // pause the gap is the whole pause, which the runtime clamps.
        const double elapsed = _lastFrameTime < 0 ? _runtime.Settings().fixedDeltaTime : start - _lastFrameTime;
        _runtime.Frame(float(elapsed));
    }
    _lastFrameTime = start;
    if (_afterRender) _afterRender(_runtime.FrameCount());
    _window.Swap();
    if (_fixedStep) return true;

    const double budget = FramePacer::FrameBudget(_runtime.TargetFrameRate(), _runtime.VSyncCount(), _swapHonoured,
                                                  _window.RefreshRate());
    const double now = Now();
    const double wake = _pacer.NextWakeTime(now, budget);
    if (wake > now) std::this_thread::sleep_for(std::chrono::duration<double>(wake - now));
    return true;
}

}  // namespace Engine
