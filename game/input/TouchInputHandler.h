#pragma once
// TouchInputHandler: samples the first touch on the screen once per frame and publishes what it
// sees as InputData records on the bus (PlayerTouchInputDataEvent). A record that repeats the last
// published one is not published again, except the End that closes a gesture. Other fingers and
// the mouse are not read.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/input/InputData.h"

namespace Services::Input {

class TouchInputHandler : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TouchInputHandler>& type);

    // Where the current touch began, in screen pixels with z = 0; zero when there is none.
    const Engine::Vector3& StartPoint() const { return _startPoint; }
    // The latest position of the moving or lifted touch, in screen pixels with z = 0; zero when none.
    const Engine::Vector3& EndPoint() const { return _endPoint; }
    // None while idle.
    EInputState State() const { return _state; }

    bool ReceiveUserControll() const { return receiveUserControll; }
    // Switches input on or off. Switching off drops the gesture under way and, with
    // sendZeroOnDisable, publishes one End record with all-zero points. Writing the current value
    // does nothing.
    void SetReceiveUserControll(bool value);

    // Publishes data in a PlayerTouchInputDataEvent; every listener has run when this returns.
    void RaiseEvent(const InputData& data);

    // Samples touch 0 (one record built, at most one event raised).
    void Update() override;

    bool receiveUserControll = false;  // set in the scene: touches are ignored while false
    bool sendZeroOnDisable = true;     // set in the scene: switching input off publishes a zero End

private:
    void Reset();

    Engine::Vector3 _startPoint{0};
    Engine::Vector3 _endPoint{0};
    EInputState _state = EInputState::None;
};

}  // namespace Services::Input
