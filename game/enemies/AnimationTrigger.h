#pragma once
// AnimationTrigger: relays the end of the enemy's punch animation (an animation event on the
// Animator's object) to the bus as EnemyPunchEvent, on which the caught player dies.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"

namespace Gameplay::Level::Character::Enemies {

class AnimationTrigger : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<AnimationTrigger>& type);

    // Raises EnemyPunchEvent.
    void PunchCompleted();
};

}  // namespace Gameplay::Level::Character::Enemies
