#include "game/input/TouchInputHandler.h"

#include "engine/content/TypeRegistry.h"
#include "engine/device/Input.h"
#include "game/events/Events.h"
#include "game/input/Vector3Math.h"

namespace Services::Input {

void TouchInputHandler::Describe(Engine::TypeBuilder<TouchInputHandler>& type) {
    type.Field("receiveUserControll", &TouchInputHandler::receiveUserControll)
        .Field("sendZeroOnDisable", &TouchInputHandler::sendZeroOnDisable);
}

void TouchInputHandler::SetReceiveUserControll(bool value) {
    if (value == receiveUserControll) return;
    receiveUserControll = value;
    // Switched on: sampling picks up with the next frame.
    if (value) return;
    Reset();
    if (sendZeroOnDisable) {
        _state = EInputState::End;
        InputData::ProcessInput(*this);
        _state = EInputState::None;
    }
}

void TouchInputHandler::RaiseEvent(const InputData& data) {
    Events::EventBus<Events::PlayerTouchInputDataEvent>::RaiseRegistrationInfo({data});
}

void TouchInputHandler::Update() {
    if (!receiveUserControll || Engine::Input::TouchCount() == 0) return;

    const Engine::Touch touch = Engine::Input::GetTouch(0);
    const Engine::Vector3 position(touch.position.x, touch.position.y, 0);
    switch (touch.phase) {
        case Engine::TouchPhase::Began:
            // The end point stays as it was: zero after the last gesture's End, or what a
            // cancelled gesture left.
            _state = EInputState::Start;
            _startPoint = position;
            break;
        case Engine::TouchPhase::Moved:
            // A finger already moving when input came on has no start: its end stays zero too.
            _state = EInputState::Continue;
            _endPoint = Vector3Math::Equals(_startPoint, Engine::Vector3(0)) ? Engine::Vector3(0) : position;
            break;
        case Engine::TouchPhase::Ended:
            _state = EInputState::End;
            _endPoint = position;
            break;
        case Engine::TouchPhase::Stationary:
        case Engine::TouchPhase::Canceled:
            break;
    }

    if (_state == EInputState::None) return;
    InputData::ProcessInput(*this);
    // After the listeners: they have seen the End before the handler goes idle.
    if (_state == EInputState::End) Reset();
}

void TouchInputHandler::Reset() {
    _startPoint = Engine::Vector3(0);
    _endPoint = Engine::Vector3(0);
    _state = EInputState::None;
}

}  // namespace Services::Input

TAPEWISE_REGISTER_COMPONENT(Services::Input::TouchInputHandler);
