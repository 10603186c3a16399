/*
 * Adds rope objects to the base driver's zone reactions. Each Affect override runs the base
 * reaction first, then activates the rope that fits the progress; the base's SetDamageProgress
 * reaches these overrides through its map.
 */
#include "game/enemies/AnimationSwitcher.h"

#include "engine/content/TypeRegistry.h"

namespace Gameplay::Level::Character::Enemies {

namespace {
// The limit itself belongs to the first stage: at exactly 0.5 the hands show _ropeHands1 and the
// legs show nothing.
constexpr float FIRST_STAGE_LIMIT = 0.5f;
}

void AnimationSwitcher::Describe(Engine::TypeBuilder<AnimationSwitcher>& type) {
    type.Field("_ropeLegs", &AnimationSwitcher::_ropeLegs)
        .Field("_ropeHands1", &AnimationSwitcher::_ropeHands1)
        .Field("_ropeHands2", &AnimationSwitcher::_ropeHands2)
        .Field("_ropeHead1", &AnimationSwitcher::_ropeHead1)
        .Field("_ropeHead2", &AnimationSwitcher::_ropeHead2);
}

void AnimationSwitcher::AffectLegs(float progress) {
    BaseAnimationSwitcher::AffectLegs(progress);
    if (progress > FIRST_STAGE_LIMIT) Show(_ropeLegs);
}

void AnimationSwitcher::AffectHands(float progress) {
    BaseAnimationSwitcher::AffectHands(progress);
    // Progress of 0.3 and then 0.8 leaves both ropes active; a first report of 0.8 shows only the
    // second.
    Show(progress <= FIRST_STAGE_LIMIT ? _ropeHands1 : _ropeHands2);
}

void AnimationSwitcher::AffectHead(float progress) {
    BaseAnimationSwitcher::AffectHead(progress);
    Show(progress <= FIRST_STAGE_LIMIT ? _ropeHead1 : _ropeHead2);
}

void AnimationSwitcher::Show(const Engine::Ref<Engine::GameObject>& rope) {
    if (rope) rope->SetActive(true);
}

}  // namespace Gameplay::Level::Character::Enemies

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::Character::Enemies::AnimationSwitcher);
