#pragma once
// PlayerDieState: the character is dead. It stops, says so once, and ignores everything until the
// level is unloaded.

#include "game/player/BasePlayerState.h"

namespace Gameplay::Level::FSM::PlayerState {

class PlayerDieState final : public BasePlayerState {
public:
    PlayerDieState(Engine::Ref<Character::MoveController> engine, IPlayerContextSwitcher& context)
        : BasePlayerState(engine, context) {}

    // Stops the character and logs "Player DIE!!!".
    void OnStart() override;
    void OnStop() override {}
    void InputHandler(const Services::Input::InputData&) override {}
    void Die() override {}
    void Catch() override {}
};

}  // namespace Gameplay::Level::FSM::PlayerState
