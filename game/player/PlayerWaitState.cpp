/*
 * Stops the character and lets the scanner's answer choose the next state. OnStart attaches one
 * callback for each outcome and then asks for the enemy area; each callback only switches the
 * machine. OnStop detaches both, so repeated visits do not pile up handlers on the shared scanner.
 */
#include "game/player/PlayerWaitState.h"

#include "engine/core/Log.h"
#include "game/player/EnemyScanner.h"
#include "game/player/PlayerAttackState.h"
#include "game/player/PlayerCaughtState.h"
#include "game/player/PlayerDieState.h"
#include "game/player/PlayerMoveToNextPointState.h"

namespace Gameplay::Level::FSM::PlayerState {

void PlayerWaitState::OnStart() {
    if (_engine) _engine->Stop();
    if (!_scanner) return;
    // Both callbacks must be in place before FindEnemyArea runs, or an answer given during that
    // call would reach nobody and the machine would stay here.
    _scanner->FindTargetEvent().Add(this, &PlayerWaitState::OnSwitchToAttackState);
    _scanner->NoTargetEvent().Add(this, &PlayerWaitState::OnSwitchToPlayerMove);
    // Ends in one of the two callbacks; the switch stops this state, which unsubscribes both before
    // the next state starts.
    _scanner->FindEnemyArea(_context.AgentTransform());
}

void PlayerWaitState::OnStop() {
    if (!_scanner) return;
    _scanner->FindTargetEvent().Remove(this, &PlayerWaitState::OnSwitchToAttackState);
    _scanner->NoTargetEvent().Remove(this, &PlayerWaitState::OnSwitchToPlayerMove);
}

void PlayerWaitState::InputHandler(const Services::Input::InputData&) { Engine::Log::Message("Player input is blocked!!!"); }

void PlayerWaitState::Die() { _context.SwitchState<PlayerDieState>(); }

void PlayerWaitState::Catch() { _context.SwitchState<PlayerCaughtState>(); }

void PlayerWaitState::OnSwitchToAttackState() { _context.SwitchState<PlayerAttackState>(); }

void PlayerWaitState::OnSwitchToPlayerMove() { _context.SwitchState<PlayerMoveToNextPointState>(); }

}  // namespace Gameplay::Level::FSM::PlayerState
