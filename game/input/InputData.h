#pragma once
// InputData: one touch sample as the touch input publishes it (a state, the gesture's start and
// end points in screen pixels with z = 0, the direction and distance between them). Its fields are
// set only by the class itself; a published record is never changed afterwards.

#include <cstdint>

#include "engine/core/Math.h"

namespace Services::Input {

class TouchInputHandler;

enum class EInputState : int32_t { None = 0, Start = 1, Continue = 2, End = 3 };

class InputData {
public:
    static constexpr float COMPARE_GAP = 0.01f;

    InputData() = default;

    EInputState State() const { return _state; }
    const Engine::Vector3& StartPoint() const { return _startPoint; }
    const Engine::Vector3& EndPoint() const { return _endPoint; }
    const Engine::Vector3& Direction() const { return _direction; }
    float Distance() const { return _distance; }

    // Builds a record from the handler's State, StartPoint and EndPoint and publishes it through
    // handler.RaiseEvent unless it repeats the last published one (an End record is always
    // published); returns the published record, or the last one when nothing was published.
    static InputData ProcessInput(TouchInputHandler& handler);
    // Value equality: both points within the compare gap; State, Direction and Distance take no part.
    bool Equals(const InputData* other) const;
    int32_t GetHashCode() const;

    // The record published last, shared by every handler for the whole run; none at first.
    static const InputData* LastInput();

private:
    EInputState _state = EInputState::None;
    Engine::Vector3 _startPoint{0};
    Engine::Vector3 _endPoint{0};
    Engine::Vector3 _direction{0};
    float _distance = 0;
};

}  // namespace Services::Input
