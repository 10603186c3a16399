/*
 * Takes points off a queue filled at construction and walks to one of them per start. OnStart
 * launches StartMoveAsync, which gives the move order once, then measures the distance each frame
 * and hands the machine to the wait state on arrival. Die and Catch can end the walk sooner;
 * either way OnStop halts the character and cancels the routine's token. The queue is kept between
 * visits and never refilled, so it holds the progress along the path.
 */
#include "game/player/PlayerMoveToNextPointState.h"

#include "engine/async/RoutineScheduler.h"
#include "engine/core/Log.h"
#include "game/events/Events.h"
#include "game/player/PlayerCaughtState.h"
#include "game/player/PlayerDieState.h"
#include "game/player/PlayerWaitState.h"

namespace Gameplay::Level::FSM::PlayerState {

PlayerMoveToNextPointState::PlayerMoveToNextPointState(const Engine::Transform* pathRoot,
                                                       Engine::Ref<Character::MoveController> engine,
                                                       IPlayerContextSwitcher& context)
    : BasePlayerState(engine, context) {
    if (!pathRoot) return;
    for (const Engine::Transform* point : pathRoot->Children()) _pathQueue.push_back(point->Position());
}

void PlayerMoveToNextPointState::OnStart() {
    if (_pathQueue.empty()) {
        if (_engine) _engine->Stop();
        Services::Events::EventBus<Services::Events::PlayerPathCompletedEvent>::RaiseRegistrationInfo(
            Services::Events::PlayerPathCompletedEvent{});
        return;
    }
    _currentDestination = _pathQueue.front();
    // Taken off before the walk begins, so a walk that is cut short is not repeated: the next
    // start heads for the following point.
    _pathQueue.pop_front();
    _cts.emplace();
    // The routine's first pass may already arrive and switch the machine on (through the wait state
    // and back into this state's next visit); the routine is then done before it is handed over.
    Engine::StartRoutine(_context.RoutineOwner(), StartMoveAsync(_cts->Token()));
}

void PlayerMoveToNextPointState::OnStop() {
    if (_engine) _engine->Stop();
    // Empty when the last start found no point left, so there is no walk to cancel.
    if (_cts) {
        _cts->Cancel();
        _cts->Dispose();
    }
    _cts.reset();
}

void PlayerMoveToNextPointState::InputHandler(const Services::Input::InputData&) { Engine::Log::Message("Lock input!!!"); }

void PlayerMoveToNextPointState::Die() { _context.SwitchState<PlayerDieState>(); }

void PlayerMoveToNextPointState::Catch() { _context.SwitchState<PlayerCaughtState>(); }

Engine::Routine PlayerMoveToNextPointState::StartMoveAsync(Engine::CancellationToken token) {
    if (_engine) _engine->MoveTo(_currentDestination);
    while (!token.IsCancellationRequested()) {
        if (!IsDestination()) {
            // Switching stops this state, which cancels the token this pass already tested.
            SwitchToWaitState();
            co_return;
        }
        if (token.IsCancellationRequested()) co_return;
        co_await Engine::NextFrame();
    }
}

// At a distance of 0.31 this is true and the walk goes on; at 0.25 it is false, which
// StartMoveAsync takes as arrival.
bool PlayerMoveToNextPointState::IsDestination() const {
    return Engine::Math::Distance(_context.AgentTransform().Position(), _currentDestination) > MIN_DISTANCE;
}

void PlayerMoveToNextPointState::SwitchToWaitState() { _context.SwitchState<PlayerWaitState>(); }

}  // namespace Gameplay::Level::FSM::PlayerState
