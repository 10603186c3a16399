#pragma once
// IEnemyContextSwitcher: the enemy as its states see it — where it stands, whom it chases, whether
// it can still see, the arrival at the player, and the switch to another state.

#include "engine/core/Transform.h"

namespace Gameplay::Level::FSM::EnemyState {
class BaseEnemyState;
}

namespace Gameplay::Level::Character::Enemies {

class IEnemyContextSwitcher {
public:
    virtual ~IEnemyContextSwitcher() = default;
    // The enemy's own transform.
    virtual Engine::Transform& AgentTransform() = 0;
    // The player; nullptr before Init or once the player is gone.
    virtual Engine::Transform* Target() const = 0;
    virtual bool IsCanSee() const = 0;
    // The enemy has reached the player.
    virtual void ArriveDestination() = 0;

    // Stops the current state, then starts the first state that is a T (none if there is none).
    template <class T>
    void SwitchState() {
        SwitchStateWhere([](const FSM::EnemyState::BaseEnemyState& state) { return dynamic_cast<const T*>(&state) != nullptr; });
    }

protected:
    // SwitchState<T> through the interface: isKind tells a T apart.
    virtual void SwitchStateWhere(bool (*isKind)(const FSM::EnemyState::BaseEnemyState&)) = 0;
};

}  // namespace Gameplay::Level::Character::Enemies
