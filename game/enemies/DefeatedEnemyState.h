#pragma once
// DefeatedEnemyState: the enemy is beaten and stands still for good; nothing moves it out again.

#include "game/enemies/BaseEnemyState.h"

namespace Gameplay::Level::FSM::EnemyState {

class DefeatedEnemyState final : public BaseEnemyState {
public:
    using BaseEnemyState::BaseEnemyState;

    // Logs "Enemy Defeated!!!" and stops the agent.
    void OnStart() override;
    void OnStop() override {}
    void Move() override {}
    void TakeDamage(bool) override {}
};

}  // namespace Gameplay::Level::FSM::EnemyState
