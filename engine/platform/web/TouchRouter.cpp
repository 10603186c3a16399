/*
 * Turns browser touches and the mouse into finger reports for the input system, converting each
 * position on the way. A touch claims a slot in _fingers on down and frees it on up or cancel, the
 * slot's index being its finger id. The mouse shares id 0, so each side checks the other before
 * going down. SetCanvas must come first, since until then the scale is 1 and the buffer height 0.
 */
#include "engine/platform/web/TouchRouter.h"

namespace Engine {

void TouchRouter::SetCanvas(float cssWidth, float cssHeight, int bufferWidth, int bufferHeight) {
    _scaleX = cssWidth > 0 ? float(bufferWidth) / cssWidth : 1.0f;
    _scaleY = cssHeight > 0 ? float(bufferHeight) / cssHeight : 1.0f;
    _bufferHeight = float(bufferHeight);
}

Vector2 TouchRouter::ToPixels(float cssX, float cssY) const {
    // The y axis flips here: with a 360x640 CSS canvas on a 720x1280 buffer, CSS (90, 160) becomes
    // (180, 1280 - 320 = 960).
    return Vector2(cssX * _scaleX, _bufferHeight - cssY * _scaleY);
}

int TouchRouter::Find(long identifier) const {
    for (int i = 0; i < MAX_FINGERS; ++i)
        if (_fingers[size_t(i)].active && _fingers[size_t(i)].identifier == identifier) return i;
    return -1;
}

bool TouchRouter::IdInUse(int fingerId) const {
    // While the mouse holds id 0, slot 0 is inactive but still taken, so a first touch gets id 1.
    return _fingers[size_t(fingerId)].active || (fingerId == 0 && _mouseDown);
}

int TouchRouter::ActiveCount() const {
    int count = _mouseDown ? 1 : 0;
    for (const Finger& f : _fingers) count += f.active ? 1 : 0;
    return count;
}

void TouchRouter::Touch(FingerEvent event, long identifier, float cssX, float cssY, double seconds) {
    _lastTouchSeconds = seconds;
    int id = Find(identifier);
    if (event == FingerEvent::Down) {
        // A second down for a finger already down means its up was lost: end it first.
        if (id >= 0) _input.Report(FingerEvent::Cancel, id, _fingers[size_t(id)].position);
        else
            for (int i = 0; i < MAX_FINGERS && id < 0; ++i)
                if (!IdInUse(i)) id = i;
        if (id < 0) return;
        _fingers[size_t(id)] = {true, identifier, ToPixels(cssX, cssY)};
        _input.Report(FingerEvent::Down, id, _fingers[size_t(id)].position);
        return;
    }
    // Moves and ups of fingers that went down before we listened, or beyond the limit, are dropped.
    if (id < 0) return;
    _fingers[size_t(id)].position = ToPixels(cssX, cssY);
    _input.Report(event, id, _fingers[size_t(id)].position);
    if (event == FingerEvent::Up || event == FingerEvent::Cancel) _fingers[size_t(id)].active = false;
}

void TouchRouter::Mouse(FingerEvent event, float cssX, float cssY, double seconds) {
    const bool touching = ActiveCount() > (_mouseDown ? 1 : 0);
    if (event == FingerEvent::Down) {
        // A finger that lifted at 10.0 s blocks a mouse down at 10.3 (0.3 < 0.8) but not one at
        // 11.0. Only downs need this test: a move or up without an accepted down is dropped below.
        if (_mouseDown || touching || seconds - _lastTouchSeconds < MOUSE_ECHO_SECONDS) return;
        _mouseDown = true;
        _mousePosition = ToPixels(cssX, cssY);
        _input.Report(FingerEvent::Down, 0, _mousePosition);
        return;
    }
    if (!_mouseDown) return;
    _mousePosition = ToPixels(cssX, cssY);
    _input.Report(event, 0, _mousePosition);
    if (event == FingerEvent::Up || event == FingerEvent::Cancel) _mouseDown = false;
}

void TouchRouter::CancelAll() {
    for (int i = 0; i < MAX_FINGERS; ++i) {
        if (!_fingers[size_t(i)].active) continue;
        _fingers[size_t(i)].active = false;
        _input.Report(FingerEvent::Cancel, i, _fingers[size_t(i)].position);
    }
    if (_mouseDown) {
        _mouseDown = false;
        _input.Report(FingerEvent::Cancel, 0, _mousePosition);
    }
}

}  // namespace Engine
