#pragma once
// EnemyContainerWithAlternateActivation: an enemy area that initialises all its enemies at once
// (all alive from then on) but activates them one after another, _activeDelayStep seconds apart,
// the first at once.

#include <vector>

#include "engine/async/Routine.h"
#include "game/enemies/EnemyContainer.h"

namespace Gameplay::Level::Character::Enemies {

class EnemyContainerWithAlternateActivation : public EnemyContainer {
public:
    static void Describe(Engine::TypeBuilder<EnemyContainerWithAlternateActivation>& type);

protected:
    // Init for every enemy, then the routine that activates them in turn.
    void EnemyActivation(Engine::Transform& player, const std::vector<Engine::Ref<Engine::Transform>>& rndPoints,
                         const std::vector<Engine::Ref<IEnemy>>& enemies) override;

private:
    // Activates each enemy, logs "active {0} {1}" (the enemy, game time) and waits time seconds.
    Engine::Routine ActivateWithDelay(std::vector<Engine::Ref<IEnemy>> enemies, float time);

    float _activeDelayStep = 0.5f;  // seconds of game time between two activations
};

}  // namespace Gameplay::Level::Character::Enemies
