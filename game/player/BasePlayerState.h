#pragma once
// BasePlayerState: one state of the player's machine. The machine keeps one object per state for
// the whole level; a state is started each time the machine switches to it and stopped when the
// machine leaves it. Bus events reach the current state as InputHandler, Die (the player is hit)
// and Catch (the level is lost).

#include "engine/core/Ref.h"
#include "game/input/InputData.h"
#include "game/player/IPlayerContextSwitcher.h"
#include "game/player/MoveController.h"

namespace Gameplay::Level::FSM::PlayerState {

class BasePlayerState {
public:
    // engine: the character's movement controller (may be absent: a state then moves nothing).
    BasePlayerState(Engine::Ref<Character::MoveController> engine, IPlayerContextSwitcher& context)
        : _engine(engine), _context(context) {}
    virtual ~BasePlayerState() = default;
    BasePlayerState(const BasePlayerState&) = delete;
    BasePlayerState& operator=(const BasePlayerState&) = delete;

    virtual void OnStart() = 0;
    virtual void OnStop() = 0;
    // One touch record from the touch input.
    virtual void InputHandler(const Services::Input::InputData& inputData) = 0;
    // The enemy's punch landed.
    virtual void Die() = 0;
    // The level is lost.
    virtual void Catch() = 0;

protected:
    Engine::Ref<Character::MoveController> _engine;
    IPlayerContextSwitcher& _context;
};

}  // namespace Gameplay::Level::FSM::PlayerState
