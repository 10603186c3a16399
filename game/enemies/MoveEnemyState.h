#pragma once
// MoveEnemyState: the enemy walks — straight to where the player stood when the move began while
// it can see, otherwise from one randomly chosen roaming point to the next, the player being one
// of the candidates. Arrival is tested by distance once per frame, in the move routine's turn; a leg aimed at the player ends
// in ArriveDestination. Leaving the state stops the agent and cancels the move in progress.

#include <functional>
#include <optional>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Routine.h"
#include "engine/core/Math.h"
#include "game/enemies/BaseEnemyState.h"

namespace Gameplay::Level::FSM::EnemyState {

class MoveEnemyState final : public BaseEnemyState {
public:
    // rndPoints: the area's roaming points, in child order. The move routines are bound to the
    // context, which must be a component (the Enemy).
    MoveEnemyState(std::vector<Engine::Ref<Engine::Transform>> rndPoints, Engine::Ref<Character::MoveController> engine,
                   Character::Enemies::IEnemyContextSwitcher& context);
    ~MoveEnemyState() override;

    // Heads for the player if the enemy can see, else roams.
    void OnStart() override;
    // Stops the agent, then cancels and releases the move's source.
    void OnStop() override;
    void Move() override {}
    // Switches to the defeated state when isDie, else to the waiting state.
    void TakeDamage(bool isDie) override;

private:
    // World units; a distance of exactly this counts as arrived.
    static constexpr float MIN_DISTANCE = 1.0f;

    void MoveToPlayer();
    void MovetoRandomPoint();
    // True while the enemy is farther than MIN_DISTANCE from movePosition (not yet arrived).
    bool IsArriveDestination(const Engine::Vector3& movePosition) const;
    Engine::Routine StartMoveAsync(Engine::Vector3 point, Engine::CancellationToken token, std::function<void()> completedCallback);
    void StartMove(const Engine::Vector3& point, std::function<void()> completedCallback);

    std::vector<Engine::Ref<Engine::Transform>> _rndPoints;
    std::optional<Engine::CancellationSource> _cts;  // the move in progress
};

}  // namespace Gameplay::Level::FSM::EnemyState
