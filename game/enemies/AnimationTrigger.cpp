/*
 * Turns a call from an animation into a bus event, so the animated object needs no reference to
 * whoever listens.
 */
#include "game/enemies/AnimationTrigger.h"

#include "engine/content/TypeRegistry.h"

#include "game/events/EventBus.h"
#include "game/events/Events.h"

namespace Gameplay::Level::Character::Enemies {

void AnimationTrigger::Describe(Engine::TypeBuilder<AnimationTrigger>& type) {
    type.Method("PunchCompleted", &AnimationTrigger::PunchCompleted);
}

void AnimationTrigger::PunchCompleted() {
    // The event is default-built; nothing about this object is put into it.
    Services::Events::EventBus<Services::Events::EnemyPunchEvent>::RaiseRegistrationInfo({});
}

}  // namespace Gameplay::Level::Character::Enemies

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::Character::Enemies::AnimationTrigger);
