#include "game/enemies/MoveEnemyState.h"

#include <cassert>

#include "engine/async/RoutineScheduler.h"
#include "engine/core/Random.h"
#include "game/enemies/DefeatedEnemyState.h"
#include "game/enemies/WaitEnemyState.h"

namespace Gameplay::Level::FSM::EnemyState {

MoveEnemyState::MoveEnemyState(std::vector<Engine::Ref<Engine::Transform>> rndPoints,
                               Engine::Ref<Character::MoveController> engine,
                               Character::Enemies::IEnemyContextSwitcher& context)
    : BaseEnemyState(engine, context), _rndPoints(std::move(rndPoints)) {}

MoveEnemyState::~MoveEnemyState() {
    // A routine still holding this state must end at its next resume without touching it.
    if (_cts) _cts->Cancel();
}

void MoveEnemyState::OnStart() {
    if (_context.IsCanSee()) MoveToPlayer();
    else MovetoRandomPoint();
}

void MoveEnemyState::OnStop() {
    StopEngine();
    if (_cts) {
        _cts->Cancel();
        _cts->Dispose();
    }
    _cts.reset();
}

void MoveEnemyState::TakeDamage(bool isDie) {
    if (isDie) _context.SwitchState<DefeatedEnemyState>();
    else _context.SwitchState<WaitEnemyState>();
}

void MoveEnemyState::MoveToPlayer() {
    Engine::Transform* target = _context.Target();
    if (!target) return;
    StartMove(target->Position(), [this] { _context.ArriveDestination(); });
}

void MoveEnemyState::MovetoRandomPoint() {
    Engine::Transform* target = _context.Target();
    std::vector<Engine::Transform*> candidates;
    candidates.reserve(_rndPoints.size() + 1);
    for (const auto& point : _rndPoints)
        if (point) candidates.push_back(point.Get());
    if (target) candidates.push_back(target);
    if (candidates.empty()) return;
    Engine::Transform* chosen = candidates[size_t(Engine::Random::Range(0, int(candidates.size())))];
    const bool toPlayer = chosen == target;
    StartMove(chosen->Position(), [this, toPlayer] {
        if (toPlayer) _context.ArriveDestination();
        else MovetoRandomPoint();
    });
}

bool MoveEnemyState::IsArriveDestination(const Engine::Vector3& movePosition) const {
    return glm::distance(_context.AgentTransform().Position(), movePosition) > MIN_DISTANCE;
}

void MoveEnemyState::StartMove(const Engine::Vector3& point, std::function<void()> completedCallback) {
    // A finished leg's source is replaced without cancelling: its routine has already ended.
    _cts.emplace();
    const Engine::ObjectId owner = Engine::Ref<Character::Enemies::IEnemyContextSwitcher>(&_context).Id();
    assert(owner.generation != 0 && "MoveEnemyState: the context must be a component (the Enemy) so the move ends with it");
    Engine::StartRoutine(owner, StartMoveAsync(point, _cts->Token(), std::move(completedCallback)));
}

Engine::Routine MoveEnemyState::StartMoveAsync(Engine::Vector3 point, Engine::CancellationToken token,
                                               std::function<void()> completedCallback) {
    if (_engine) _engine->MoveTo(point);
    if (!token.IsCancellationRequested() && IsArriveDestination(point)) {
        // The scheduler tests arrival in this routine's turn of every frame without resuming it.
        // The token is tested first: once it is cancelled this state may be gone (point and token
        // live in the routine's own frame).
        co_await Engine::Until(
            [this, &point, &token] { return token.IsCancellationRequested() || !IsArriveDestination(point); });
        // Cancelled by OnStop, which has stopped the agent itself: end without a word.
        if (token.IsCancellationRequested()) co_return;
    }
    StopEngine();
    if (completedCallback) completedCallback();
}

}  // namespace Gameplay::Level::FSM::EnemyState
