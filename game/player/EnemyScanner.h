#pragma once
// EnemyScanner: knows which enemy area the character stands in (the player controller tells it
// from trigger contacts) and, at each of the player's decisions, activates that area and reports
// whether an enemy of it is still alive. It never searches the scene. Owned by the player
// controller and shared by its wait and attack states.

#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/enemies/EnemyContainer.h"
#include "game/events/Action.h"

namespace Gameplay::Level::Player {

// A live view of the world positions of an area's living enemies, in the area's enemy order: every
// walk reads the alive flags and the positions anew. An area destroyed meanwhile reads as empty.
class ActiveEnemyPositions {
public:
    explicit ActiveEnemyPositions(Engine::Ref<Character::Enemies::EnemyContainer> container) : _container(container) {}

    // Calls f(const Engine::Vector3&) for each living enemy's position.
    template <class F>
    void ForEach(F&& f) const {
        if (Character::Enemies::EnemyContainer* container = _container.Get())
            for (Character::Enemies::IEnemy& enemy : container->ActiveEnemies())
                f(static_cast<const Engine::Vector3&>(enemy.MyTramsform().Position()));
    }
    bool Any() const {
        const Character::Enemies::EnemyContainer* container = _container.Get();
        return container && container->ActiveEnemies().Any();
    }
    int Count() const {
        const Character::Enemies::EnemyContainer* container = _container.Get();
        return container ? container->ActiveEnemies().Count() : 0;
    }

private:
    Engine::Ref<Character::Enemies::EnemyContainer> _container;
};

class EnemyScanner {
public:
    // Called when a decision finds an area with a living enemy.
    Services::Events::Action<>& FindTargetEvent() { return _findTargetEvent; }
    // Called when a decision finds no area, or no living enemy in it.
    Services::Events::Action<>& NoTargetEvent() { return _noTargetEvent; }

    // The character entered the area's trigger volume; logs "SetContainer <object name>".
    void SetContainer(Character::Enemies::EnemyContainer& container);
    // The character left an area's trigger volume (whichever it was).
    void Clear();
    // Activates the current area (the player becomes its enemies' target; once per area) and calls
    // exactly one of the two callback lists.
    void FindEnemyArea(Engine::Transform& playerTransform);
    // With an area: positions := its living enemies' positions (a live view); true when there is at
    // least one. Without one: positions := none; false.
    bool TryGetActiveEnemy(std::optional<ActiveEnemyPositions>& positions) const;

    // The area the character stands in, or nullptr.
    Character::Enemies::EnemyContainer* CurrentEnemyContainer() const { return _currentEnemyContainer.Get(); }

private:
    Engine::Ref<Character::Enemies::EnemyContainer> _currentEnemyContainer;
    Services::Events::Action<> _findTargetEvent;
    Services::Events::Action<> _noTargetEvent;
};

}  // namespace Gameplay::Level::Player
