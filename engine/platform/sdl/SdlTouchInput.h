#pragma once
// SdlTouchInput: SDL's pointer events as the input system's touches. The left mouse button is
// touch 0 (the primary pointer); real fingers (SDL_FINGER*) are touches with small ids, the lowest
// free one when a finger goes down, so the first finger on a touch screen is touch 0 as well.
//
// Exactly one input path: SDL makes mouse events out of touches (which == SDL_TOUCH_MOUSEID) and
// touches out of the mouse (touchId == SDL_MOUSE_TOUCHID); both copies are dropped here, so a tap
// never counts twice. Positions become drawable pixels with the origin at the bottom left: mouse
// events arrive in window coordinates (points, which differ from pixels on high-DPI screens),
// finger events normalised to 0..1 from the top left.

#include <array>
#include <cstdint>

#include <SDL.h>

#include "engine/device/Input.h"

namespace Engine {

class SdlTouchInput {
public:
    // Fingers followed at once; more are ignored until one lifts.
    static constexpr int MAX_FINGERS = 10;

    explicit SdlTouchInput(InputSystem& input) : _input(input) {}

    // The window's size in points and its drawable size in pixels; re-read after window events.
    void SetSizes(Vector2 windowPoints, Vector2 drawablePixels);
    // Reports a pointer event to the input system. False when the event is not a pointer event
    // or is one of SDL's synthetic copies (dropped).
    bool Handle(const SDL_Event& event);
    // Cancels every touch that is down (the window lost focus: no up will come).
    void CancelAll();
    // Cancels the touch with this input id, if it is down (scripted cancels).
    void Cancel(int touchId);

    // Window points (origin top left) -> pixels (origin bottom left), and back.
    Vector2 PixelOfPoint(float x, float y) const;
    Vector2 PointOfPixel(Vector2 pixel) const;

private:
    struct Finger {
        bool down = false;
        SDL_TouchID device = 0;
        SDL_FingerID finger = 0;
    };
    void Report(FingerEvent event, int id, Vector2 pixel);
    // The input id of an SDL finger that is down, or -1.
    int FindFinger(SDL_TouchID device, SDL_FingerID finger) const;
    // The lowest id neither the mouse nor a finger holds, or -1 when all are taken.
    int FreeId() const;

    InputSystem& _input;
    Vector2 _windowPoints{1, 1};
    Vector2 _drawablePixels{1, 1};
    bool _mouseDown = false;
    // Index = input id; the mouse holds id 0 while its button is down.
    std::array<Finger, MAX_FINGERS> _fingers{};
    // Where each id was last reported: a cancel keeps the touch where it was.
    std::array<Vector2, MAX_FINGERS> _lastPixel{};
};

}  // namespace Engine
