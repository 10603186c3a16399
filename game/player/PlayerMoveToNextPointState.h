#pragma once
// PlayerMoveToNextPointState: walks the character along the level's path, one point per visit.
// Each start takes the next point and walks there; on arrival (within MIN_DISTANCE, height
// included) the machine goes through the wait state, which decides whether to stop for an enemy
// area or come back here for the following point. A start with no point left stops the character
// and raises PlayerPathCompletedEvent. Input is locked while walking.

#include <deque>
#include <optional>

#include "engine/async/Cancellation.h"
#include "engine/async/Routine.h"
#include "engine/core/Math.h"
#include "game/player/BasePlayerState.h"

namespace Gameplay::Level::FSM::PlayerState {

class PlayerMoveToNextPointState final : public BasePlayerState {
public:
    // World units: a point this close (or closer) counts as reached.
    static constexpr float MIN_DISTANCE = 0.3f;

    // Reads the world positions of pathRoot's direct children, in child order, once; a missing
    // root gives an empty path.
    PlayerMoveToNextPointState(const Engine::Transform* pathRoot, Engine::Ref<Character::MoveController> engine,
                               IPlayerContextSwitcher& context);

    // Walks to the next point, or announces the end of the path when none is left.
    void OnStart() override;
    // Stops the character and cancels the walk.
    void OnStop() override;
    // Logs "Lock input!!!" for every record.
    void InputHandler(const Services::Input::InputData& inputData) override;
    void Die() override;
    void Catch() override;

    // Points not yet taken, front first.
    const std::deque<Engine::Vector3>& PathQueue() const { return _pathQueue; }
    const Engine::Vector3& CurrentDestination() const { return _currentDestination; }

private:
    // Once per frame until the point is reached or the token is cancelled; the first pass runs
    // inside OnStart.
    Engine::Routine StartMoveAsync(Engine::CancellationToken token);
    // True while the point has not been reached (farther than MIN_DISTANCE).
    bool IsDestination() const;
    void SwitchToWaitState();

    std::deque<Engine::Vector3> _pathQueue;
    Engine::Vector3 _currentDestination{0};
    std::optional<Engine::CancellationSource> _cts;
};

}  // namespace Gameplay::Level::FSM::PlayerState
