#pragma once
// IPlayerContextSwitcher: what a player state sees of the machine that holds it. SwitchState<T>
// switches to the first state that is a T (T itself or a type derived from it): the current state
// stops, the found one becomes current, then starts. Switching to the current type restarts it, and a
// state may switch again from inside its own OnStart.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Gameplay::Level::FSM::PlayerState {

class BasePlayerState;

class IPlayerContextSwitcher {
public:
    virtual ~IPlayerContextSwitcher() = default;

    // The character's own transform.
    virtual Engine::Transform& AgentTransform() = 0;

    template <class T>
    void SwitchState() {
        SwitchStateTo(&IsA<T>);
    }

    // The object the states bind their routines to, so a routine ends with the character.
    virtual const Engine::Object& RoutineOwner() const = 0;

protected:
    using StateTest = bool (*)(const BasePlayerState& state);
    // Switches to the first state of the machine for which isWanted holds (none found: the current
    // state stops and none is current).
    virtual void SwitchStateTo(StateTest isWanted) = 0;

private:
    template <class T>
    static bool IsA(const BasePlayerState& state) {
        return dynamic_cast<const T*>(&state) != nullptr;
    }
};

}  // namespace Gameplay::Level::FSM::PlayerState
