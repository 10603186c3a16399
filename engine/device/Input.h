#pragma once
// Input: the touch list and the primary pointer button, as game code reads them during a frame.
// Platforms report raw finger events (down, move, up, cancel) as they arrive; the input system
// turns them into this frame's touches in the frame's input step. Positions are in pixels with the
// origin at the bottom left of the screen.
//
// Phases: Began in the frame the finger went down, Moved when its position changed since the last
// frame, Stationary when it did not, Ended / Canceled in the frame it lifted (or was taken away),
// after which the touch is gone. A finger that goes down and up between two frames still shows
// Began in one frame and Ended in the next, so no tap is lost. The primary pointer button (the
// mouse, or touch 0 on touch screens) reads "down this frame" in the frame its touch began.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace Engine {

class Runtime;

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0};       // pixels, origin bottom left
    Vector2 deltaPosition{0};  // pixels moved since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class FingerEvent : uint8_t { Down, Move, Up, Cancel };

class InputSystem final : public System {
public:
    explicit InputSystem(Runtime& runtime);

    // Platform side: queue a raw event; it shows in the touch list from the next input step on.
    void Report(FingerEvent event, int fingerId, Vector2 position);
    // Game side: this frame's touches, in the order the fingers went down.
    int TouchCount() const { return int(_touches.size()); }
    const Touch& GetTouch(int index) const { return _touches[size_t(index)]; }
    bool PrimaryButtonDown() const { return _primaryDown; }
    // True while the primary pointer is held.
    bool PrimaryButtonHeld() const;
    // Turns input off: the touch list stays empty until it is turned on again.
    void SetEnabled(bool enabled);
    bool Enabled() const { return _enabled; }

    void Step(FrameStep step) override;

private:
    struct Event {
        FingerEvent event;
        int fingerId;
        Vector2 position;
    };
    struct Finger {
        int id;
        Vector2 position;
        Vector2 lastFramePosition;
        bool began;       // down reported, Began not shown yet
        bool lifted;      // up reported, Ended not shown yet
        bool cancelled;
        bool endShown;    // Ended / Canceled shown: gone in the next frame
    };
    Finger* FindFinger(int id);

    std::vector<Event> _queue, _batch;
    std::vector<Finger> _fingers;
    std::vector<Touch> _touches;
    bool _primaryDown = false;
    bool _enabled = true;
};

// Facade for game code: the running engine's input.
namespace Input {
int TouchCount();
Touch GetTouch(int index);
// Primary pointer button went down this frame (button 0 only).
bool GetMouseButtonDown(int button);
}  // namespace Input

}  // namespace Engine
