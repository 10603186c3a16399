/*
 * Translates an enemy's moments into animator floats, bools, triggers and layer weights. OnCreate
 * must run first: it finds the animator and fills the map through which SetDamageProgress picks
 * the reaction for a zone. Without an animator the methods here do nothing beyond that lookup.
 */
#include "game/enemies/BaseAnimationSwitcher.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Gameplay::Level::Character::Enemies {

void BaseAnimationSwitcher::OnCreate() {
    _animator = GetComponent<Engine::Animator>();
    if (!_animator) Engine::Log::Warning(GetGameObject().Name() + ": the enemy's animation driver has no Animator on its object");
    // Virtual calls through this, so a derived driver's ropes show too.
    _affectedActions[TypeZone::HEAD] = [this](float progress) { AffectHead(progress); };
    _affectedActions[TypeZone::HANDS] = [this](float progress) { AffectHands(progress); };
    _affectedActions[TypeZone::LEGS] = [this](float progress) { AffectLegs(progress); };
}

// Uses find because operator[] would insert an empty function for an unmapped type, and calling
// that throws. A report for an unmapped type, or one that comes before OnCreate, is dropped.
void BaseAnimationSwitcher::SetDamageProgress(TypeZone type, float progress) {
    auto found = _affectedActions.find(type);
    if (found != _affectedActions.end()) found->second(progress);
}

void BaseAnimationSwitcher::AffectLegs(float progress) {
    if (!_animator) return;
    _animator->SetFloat("Legs", progress);
    _animator->SetTrigger("AffectLegs");
    _animator->SetLayerWeight(LEGS_LAYER, 1);
}

void BaseAnimationSwitcher::AffectHands(float progress) {
    if (!_animator) return;
    _animator->SetFloat("Hands", progress);
    _animator->SetTrigger("AffectHands");
    _animator->SetLayerWeight(HANDS_LAYER, 1);
}

void BaseAnimationSwitcher::AffectHead(float progress) {
    if (!_animator) return;
    _animator->SetFloat("Head", progress);
    _animator->SetTrigger("AffectHead");
}

// Lowering both layers takes the leg and hand reactions off the body during the fall. A later
// AffectLegs or AffectHands would raise its layer again, so the last zone report has to come
// before this call.
void BaseAnimationSwitcher::Final() {
    if (!_animator) return;
    _animator->SetTrigger("Fall");
    _animator->SetLayerWeight(LEGS_LAYER, 0);
    _animator->SetLayerWeight(HANDS_LAYER, 0);
}

void BaseAnimationSwitcher::WrapReactStart() {
    if (_animator) _animator->SetBool("Wrapping", true);
}

void BaseAnimationSwitcher::WrapReactStop() {
    if (_animator) _animator->SetBool("Wrapping", false);
}

void BaseAnimationSwitcher::Walk() {
    if (_animator) _animator->SetTrigger("Walk");
}

void BaseAnimationSwitcher::Punch() {
    if (_animator) _animator->SetTrigger("Punch");
}

}  // namespace Gameplay::Level::Character::Enemies
