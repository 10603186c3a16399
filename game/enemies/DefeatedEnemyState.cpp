/*
 * Ends an enemy's movement on entry by stopping its agent, if it has one.
 */
#include "game/enemies/DefeatedEnemyState.h"

#include "engine/core/Log.h"

namespace Gameplay::Level::FSM::EnemyState {

void DefeatedEnemyState::OnStart() {
    Engine::Log::Message("Enemy Defeated!!!");
    StopEngine();
}

}  // namespace Gameplay::Level::FSM::EnemyState
