#include "game/input/InputData.h"

#include <cmath>
#include <optional>

#include "game/input/TouchInputHandler.h"
#include "game/input/Vector3Math.h"

namespace Services::Input {

namespace {
// One record for the whole program, kept across level loads.
std::optional<InputData> g_lastInput;
}  // namespace

const InputData* InputData::LastInput() { return g_lastInput ? &*g_lastInput : nullptr; }

InputData InputData::ProcessInput(TouchInputHandler& handler) {
    InputData data;
    data._state = handler.State();
    data._startPoint = handler.StartPoint();
    data._endPoint = handler.EndPoint();
    const Engine::Vector3 delta =
        data._state == EInputState::Start ? Engine::Vector3(0) : data._endPoint - data._startPoint;
    data._distance = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
    data._direction = Vector3Math::Equals(delta, Engine::Vector3(0)) ? Engine::Vector3(0) : delta / data._distance;

    // A gesture's end always goes out, even when it repeats the last record.
    if (data.Equals(LastInput()) && data._state != EInputState::End) return *g_lastInput;
    // Stored before raising: a listener that reads the last record sees this one.
    g_lastInput = data;
    handler.RaiseEvent(data);
    return data;
}

bool InputData::Equals(const InputData* other) const {
    if (!other) return false;
    return Vector3Math::CompareApproximately(other->_startPoint, _startPoint, COMPARE_GAP) &&
           Vector3Math::CompareApproximately(other->_endPoint, _endPoint, COMPARE_GAP);
}

int32_t InputData::GetHashCode() const {
    // Unsigned arithmetic wraps around; signed overflow would not be defined.
    const uint32_t hS = uint32_t(Vector3Math::HashOf(_startPoint));
    const uint32_t hE = uint32_t(Vector3Math::HashOf(_endPoint));
    const uint32_t hD = uint32_t(Vector3Math::HashOf(_direction));
    const uint32_t hF = uint32_t(Vector3Math::HashOf(_distance));
    return int32_t(hS * 844987449u - hE * 2087829359u - hD * 1521134295u + hF - 1149000713u);
}

}  // namespace Services::Input
