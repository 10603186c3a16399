/*
 * Holds one area reference that trigger contacts set and clear, and answers from its present state
 * on each call, caching no result.
 */
#include "game/player/EnemyScanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Gameplay::Level::Player {

void EnemyScanner::SetContainer(Character::Enemies::EnemyContainer& container) {
    Engine::Log::Message("SetContainer " + container.GetGameObject().Name());
    _currentEnemyContainer = &container;
}

void EnemyScanner::Clear() { _currentEnemyContainer.Reset(); }

void EnemyScanner::FindEnemyArea(Engine::Transform& playerTransform) {
    if (Character::Enemies::EnemyContainer* container = _currentEnemyContainer.Get()) {
        container->ActiveZone(playerTransform);
        if (container->ActiveEnemies().Any()) _findTargetEvent.Invoke();
        else _noTargetEvent.Invoke();
        // Without this return the no-target event would fire as well.
        return;
    }
    _noTargetEvent.Invoke();
}

bool EnemyScanner::TryGetActiveEnemy(std::optional<ActiveEnemyPositions>& positions) const {
    if (!_currentEnemyContainer) {
        positions.reset();
        return false;
    }
    // Filled even when no enemy lives, so callers must test the result, not whether positions
    // holds a value.
    positions.emplace(_currentEnemyContainer);
    return positions->Any();
}

}  // namespace Gameplay::Level::Player
