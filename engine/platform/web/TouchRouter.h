#pragma once
// TouchRouter: the browser's touch and mouse events as the engine's fingers. Every finger of a touch
// event keeps one finger id from down to up (the smallest id free when it went down, so the first
// finger is touch 0, the primary pointer); the mouse is touch 0 while its button is held. Positions
// arrive in CSS pixels from the canvas's top left and leave in drawing-buffer pixels from its bottom
// left. One input path: mouse events are ignored while a finger is down and for a moment after the
// last one lifts, so a tap a browser also reports as a click never counts twice.

#include <array>
#include <cstdint>

#include "engine/device/Input.h"

namespace Engine {

class TouchRouter {
public:
    // Fingers followed at once; more are ignored until one lifts.
    static constexpr int MAX_FINGERS = 10;
    // Seconds after the last finger lifts during which mouse events are taken as the browser's echo.
    static constexpr double MOUSE_ECHO_SECONDS = 0.8;

    // Reports to this input system (not owned).
    explicit TouchRouter(InputSystem& input) : _input(input) {}

    // The canvas as it shows now: its CSS size and its drawing-buffer size in pixels.
    void SetCanvas(float cssWidth, float cssHeight, int bufferWidth, int bufferHeight);

    // One finger of a touch event (browser identifier, CSS pixels), at `seconds` of page time.
    void Touch(FingerEvent event, long identifier, float cssX, float cssY, double seconds);
    // The primary mouse button (down, up) or the mouse moving; moves count only while it is held.
    void Mouse(FingerEvent event, float cssX, float cssY, double seconds);
    // Every finger and the mouse lift as cancelled (the page was hidden, the canvas lost its context).
    void CancelAll();

    // Fingers down now, the mouse included.
    int ActiveCount() const;
    // The drawing-buffer pixel (origin bottom left) of a CSS point from the canvas's top left.
    Vector2 ToPixels(float cssX, float cssY) const;

private:
    struct Finger {
        bool active = false;
        long identifier = 0;
        Vector2 position{0};  // last reported, pixels: where a cancel lifts it
    };
    // The slot of an active touch, or -1.
    int Find(long identifier) const;
    bool IdInUse(int fingerId) const;

    InputSystem& _input;
    std::array<Finger, MAX_FINGERS> _fingers{};  // index = finger id
    bool _mouseDown = false;
    Vector2 _mousePosition{0};
    double _lastTouchSeconds = -1e9;
    float _scaleX = 1, _scaleY = 1;
    float _bufferHeight = 0;
};

}  // namespace Engine
