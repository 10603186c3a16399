#pragma once
// PlayerCaughtState: the level is lost and the character waits for the punch, standing still and
// deaf to input. The punch (Die) announces the death on the bus and moves on to the dead state.

#include "game/player/BasePlayerState.h"

namespace Gameplay::Level::FSM::PlayerState {

class PlayerCaughtState final : public BasePlayerState {
public:
    PlayerCaughtState(Engine::Ref<Character::MoveController> engine, IPlayerContextSwitcher& context)
        : BasePlayerState(engine, context) {}

    // Stops the character.
    void OnStart() override;
    void OnStop() override {}
    void InputHandler(const Services::Input::InputData&) override {}
    // Raises PlayerDieEvent, then switches to PlayerDieState.
    void Die() override;
    void Catch() override {}
};

}  // namespace Gameplay::Level::FSM::PlayerState
