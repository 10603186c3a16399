/*
 * Turns queued finger events into one touch list per frame. Report only queues; the input step
 * drops fingers whose end was shown, applies the queue to the finger records, then builds the
 * touches and the primary-button flag from those records. The records outlive the frame, while the
 * touches are rebuilt in each step.
 */
#include "engine/device/Input.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace Engine {

InputSystem::InputSystem(Runtime& runtime) { runtime.AddStep(FrameStep::Input, this); }

void InputSystem::Report(FingerEvent event, int fingerId, Vector2 position) {
    _queue.push_back({event, fingerId, position});
}

InputSystem::Finger* InputSystem::FindFinger(int id) {
    for (Finger& f : _fingers)
        if (f.id == id) return &f;
    return nullptr;
}

// Follows the applied events, not the phases shown: a tap that goes down and up in one batch reads
// as down this frame but not as held.
bool InputSystem::PrimaryButtonHeld() const {
    return std::any_of(_fingers.begin(), _fingers.end(), [](const Finger& f) { return f.id == 0 && !f.lifted; });
}

void InputSystem::SetEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) {
        _touches.clear();
        _primaryDown = false;
    }
}

void InputSystem::Step(FrameStep) {
    _primaryDown = false;
    _touches.clear();
    // Touches that ended last frame are gone now.
    _fingers.erase(std::remove_if(_fingers.begin(), _fingers.end(), [](const Finger& f) { return f.endShown; }),
                   _fingers.end());

    // Events are applied in order. A finger that already has an unshown end keeps the rest of its
    // events for the next frame, so a quick tap shows Began, then Ended, never both in one frame.
    _batch.swap(_queue);
    // Emptied before the loop because deferred events are pushed here while _batch is being
    // walked.
    _queue.clear();
    for (const Event& e : _batch) {
        Finger* finger = FindFinger(e.fingerId);
        // With Down, Up, Down queued for one finger, the second Down waits here through the Began
        // and Ended frames; in the third the old record is gone and it starts a new touch.
        if (finger && finger->lifted) {
            _queue.push_back(e);
            continue;
        }
        switch (e.event) {
            case FingerEvent::Down:
                if (finger) {
                    finger->position = e.position;  // a second down for a held finger: a move
                } else {
                    _fingers.push_back({e.fingerId, e.position, e.position, true, false, false, false});
                }
                break;
            case FingerEvent::Move:
                if (finger) finger->position = e.position;
                break;
            case FingerEvent::Up:
            case FingerEvent::Cancel:
                if (finger) {
                    finger->position = e.position;
                    finger->lifted = true;
                    finger->cancelled = e.event == FingerEvent::Cancel;
                }
                break;
        }
    }
    _batch.clear();

    for (Finger& f : _fingers) {
        Touch touch;
        touch.fingerId = f.id;
        touch.position = f.position;
        touch.deltaPosition = f.position - f.lastFramePosition;
        // Tested before lifted, so a quick tap shows Began now and its end in the next step.
        // Movement in the same batch as the down is not reported as a delta: down at x 10, then a
        // move to 15, shows Began at 15 with delta 0.
        if (f.began) {
            touch.phase = TouchPhase::Began;
            touch.deltaPosition = Vector2(0);
            f.began = false;
            if (f.id == 0) _primaryDown = true;
        } else if (f.lifted) {
            touch.phase = f.cancelled ? TouchPhase::Canceled : TouchPhase::Ended;
            f.endShown = true;
        } else {
            touch.phase = touch.deltaPosition == Vector2(0) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        f.lastFramePosition = f.position;
        // Finger records advance even while input is off, so a finger pressed then and still held
        // appears as Moved or Stationary once input is back on, not as Began.
        if (_enabled) _touches.push_back(touch);
    }
    if (!_enabled) _primaryDown = false;
}

namespace Input {
int TouchCount() { return Runtime::Get().GetSystem<InputSystem>().TouchCount(); }
Touch GetTouch(int index) { return Runtime::Get().GetSystem<InputSystem>().GetTouch(index); }
bool GetMouseButtonDown(int button) { return button == 0 && Runtime::Get().GetSystem<InputSystem>().PrimaryButtonDown(); }
}  // namespace Input

}  // namespace Engine
