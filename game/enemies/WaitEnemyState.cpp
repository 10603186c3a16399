/*
 * Stops the agent on entry and leaves the state only through Move or a fatal hit; other hits cause
 * no switch.
 */
#include "game/enemies/WaitEnemyState.h"

#include "game/enemies/DefeatedEnemyState.h"
#include "game/enemies/MoveEnemyState.h"

namespace Gameplay::Level::FSM::EnemyState {

void WaitEnemyState::OnStart() { StopEngine(); }

void WaitEnemyState::Move() { _context.SwitchState<MoveEnemyState>(); }

void WaitEnemyState::TakeDamage(bool isDie) {
    if (isDie) _context.SwitchState<DefeatedEnemyState>();
}

}  // namespace Gameplay::Level::FSM::EnemyState
