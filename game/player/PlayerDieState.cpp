/*
 * Halts the movement controller on entry; the null test lets it start without one.
 */
#include "game/player/PlayerDieState.h"

#include "engine/core/Log.h"

namespace Gameplay::Level::FSM::PlayerState {

void PlayerDieState::OnStart() {
    if (_engine) _engine->Stop();
    Engine::Log::Message("Player DIE!!!");
}

}  // namespace Gameplay::Level::FSM::PlayerState
