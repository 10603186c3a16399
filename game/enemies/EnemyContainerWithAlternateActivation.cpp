/*
 * Splits activation into two passes: EnemyActivation initialises the whole list in one go, then
 * hands it to a routine that calls Activate on one enemy per turn and waits between turns. The
 * base class still finds the enemies and lets this run only once.
 */
#include "game/enemies/EnemyContainerWithAlternateActivation.h"

#include <cstdio>
#include <string>

#include "engine/async/RoutineScheduler.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Gameplay::Level::Character::Enemies {

void EnemyContainerWithAlternateActivation::Describe(Engine::TypeBuilder<EnemyContainerWithAlternateActivation>& type) {
    type.Base<EnemyContainer>().Field("_activeDelayStep", &EnemyContainerWithAlternateActivation::_activeDelayStep);
}

void EnemyContainerWithAlternateActivation::EnemyActivation(Engine::Transform& player,
                                                            const std::vector<Engine::Ref<Engine::Transform>>& rndPoints,
                                                            const std::vector<Engine::Ref<IEnemy>>& enemies) {
    for (const auto& enemy : enemies)
        if (enemy) enemy->Init(player, rndPoints);
    // Bound to the area: the activations end with it.
    Engine::StartRoutine(*this, ActivateWithDelay(enemies, _activeDelayStep));
}

// Takes the list by value: the copy lives in the routine's frame, whereas a reference could dangle
// across the waits.
Engine::Routine EnemyContainerWithAlternateActivation::ActivateWithDelay(std::vector<Engine::Ref<IEnemy>> enemies, float time) {
    for (const auto& enemy : enemies) {
        if (IEnemy* live = enemy.Get()) {
            live->Activate();
            const auto* component = dynamic_cast<const Engine::Component*>(live);
            char now[32];
            std::snprintf(now, sizeof now, "%g", double(Engine::Time::GameTime()));
            Engine::Log::Message("active " + (component ? component->ToString() : std::string("?")) + " " + now);
        }
        // The wait also follows an enemy that is gone: with a step of 0.5 the third of three
        // starts about 1 second after the first even if the second was destroyed.
        co_await Engine::Seconds(time);
    }
}

}  // namespace Gameplay::Level::Character::Enemies

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::Character::Enemies::EnemyContainerWithAlternateActivation);
