/*
 * Turns SDL mouse and finger events into touches with ids 0 to 9, in drawable pixels. Handle
 * converts the position, finds or assigns the id and calls Report, which also remembers the pixel
 * so that Cancel can repeat it. Mouse and fingers share id 0: whichever goes down first holds it
 * until it lifts or is cancelled. SetSizes has to supply real sizes before events arrive, since
 * positions are scaled by them.
 */
#include "engine/platform/sdl/SdlTouchInput.h"

namespace Engine {

void SdlTouchInput::SetSizes(Vector2 windowPoints, Vector2 drawablePixels) {
    // A minimised window can report zero; keep the last usable sizes rather than divide by zero.
    if (windowPoints.x > 0 && windowPoints.y > 0) _windowPoints = windowPoints;
    if (drawablePixels.x > 0 && drawablePixels.y > 0) _drawablePixels = drawablePixels;
}

// With a window of 400 by 800 points and a drawable of 800 by 1600 pixels the scale is 2, so point
// (100, 200) becomes pixel (200, 1200).
Vector2 SdlTouchInput::PixelOfPoint(float x, float y) const {
    const Vector2 scale = _drawablePixels / _windowPoints;
    return {x * scale.x, _drawablePixels.y - y * scale.y};
}

Vector2 SdlTouchInput::PointOfPixel(Vector2 pixel) const {
    const Vector2 scale = _drawablePixels / _windowPoints;
    return {pixel.x / scale.x, (_drawablePixels.y - pixel.y) / scale.y};
}

// Device and finger id are matched together, since two devices may use the same finger id. A
// lifted finger leaves its old ids in the slot, so only slots that are down count.
int SdlTouchInput::FindFinger(SDL_TouchID device, SDL_FingerID finger) const {
    for (int id = 0; id < MAX_FINGERS; ++id) {
        const Finger& f = _fingers[size_t(id)];
        if (f.down && f.device == device && f.finger == finger) return id;
    }
    return -1;
}

// While the mouse holds id 0, the first finger gets id 1.
int SdlTouchInput::FreeId() const {
    for (int id = 0; id < MAX_FINGERS; ++id)
        if (!_fingers[size_t(id)].down && !(id == 0 && _mouseDown)) return id;
    return -1;
}

void SdlTouchInput::Report(FingerEvent event, int id, Vector2 pixel) {
    _lastPixel[size_t(id)] = pixel;
    _input.Report(event, id, pixel);
}

bool SdlTouchInput::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
            const Vector2 pixel = PixelOfPoint(float(event.button.x), float(event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                // A finger already holds touch 0 (a touch screen with a mouse too): the mouse waits.
                if (_mouseDown || _fingers[0].down) return false;
                _mouseDown = true;
                Report(FingerEvent::Down, 0, pixel);
            } else {
                // An up whose down was ignored or already cancelled is dropped, so the input
                // system gets no Up without a Down.
                if (!_mouseDown) return false;
                _mouseDown = false;
                Report(FingerEvent::Up, 0, pixel);
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) return false;
            Report(FingerEvent::Move, 0, PixelOfPoint(float(event.motion.x), float(event.motion.y)));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& t = event.tfinger;
            if (t.touchId == SDL_MOUSE_TOUCHID) return false;
            // Finger positions are fractions of the window: (0.25, 0.25) on 800 by 1600 pixels is
            // (200, 1200).
            const Vector2 pixel{t.x * _drawablePixels.x, (1.0f - t.y) * _drawablePixels.y};
            int id = FindFinger(t.touchId, t.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                if (id >= 0) return false;  // a second down for a finger already down
                id = FreeId();
                if (id < 0) return false;
                _fingers[size_t(id)] = {true, t.touchId, t.fingerId};
                Report(FingerEvent::Down, id, pixel);
                return true;
            }
            // Motion or up of a finger we never saw go down (it went down over another window).
            if (id < 0) return false;
            if (event.type == SDL_FINGERMOTION) {
                Report(FingerEvent::Move, id, pixel);
            } else {
                _fingers[size_t(id)].down = false;
                Report(FingerEvent::Up, id, pixel);
            }
            return true;
        }
        default:
            return false;
    }
}

// Clearing the down flag also means that a real up arriving later is ignored. A finger and the
// mouse never hold id 0 together, so at most one Cancel is reported.
void SdlTouchInput::Cancel(int touchId) {
    if (touchId < 0 || touchId >= MAX_FINGERS) return;
    Finger& f = _fingers[size_t(touchId)];
    if (f.down) {
        f.down = false;
        Report(FingerEvent::Cancel, touchId, _lastPixel[size_t(touchId)]);
    } else if (touchId == 0 && _mouseDown) {
        _mouseDown = false;
        Report(FingerEvent::Cancel, 0, _lastPixel[0]);
    }
}

void SdlTouchInput::CancelAll() {
    for (int id = 0; id < MAX_FINGERS; ++id) Cancel(id);
}

}  // namespace Engine
