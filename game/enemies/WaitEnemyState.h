#pragma once
// WaitEnemyState: the enemy stands. It is where an enemy is activated, where a wrap stops it, and
// where a defeated enemy stays.

#include "game/enemies/BaseEnemyState.h"

namespace Gameplay::Level::FSM::EnemyState {

class WaitEnemyState final : public BaseEnemyState {
public:
    using BaseEnemyState::BaseEnemyState;

    // Stops the agent.
    void OnStart() override;
    void OnStop() override {}
    // Switches to the moving state.
    void Move() override;
    // Switches to the defeated state when isDie; otherwise the enemy keeps standing.
    void TakeDamage(bool isDie) override;
};

}  // namespace Gameplay::Level::FSM::EnemyState
