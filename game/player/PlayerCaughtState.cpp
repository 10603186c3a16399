/*
 * Stops the character on entry; of its event handlers, only Die does anything.
 */
#include "game/player/PlayerCaughtState.h"

#include "game/events/Events.h"
#include "game/player/PlayerDieState.h"

namespace Gameplay::Level::FSM::PlayerState {

void PlayerCaughtState::OnStart() {
    if (_engine) _engine->Stop();
}

void PlayerCaughtState::Die() {
    // PlayerAttackState's Die makes the same switch without raising this event itself.
    Services::Events::EventBus<Services::Events::PlayerDieEvent>::RaiseRegistrationInfo(Services::Events::PlayerDieEvent{});
    _context.SwitchState<PlayerDieState>();
}

}  // namespace Gameplay::Level::FSM::PlayerState
