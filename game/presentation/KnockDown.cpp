/*
 * Answers PlayerDieEvent by setting the animator trigger and recording a fall for each loose part,
 * which Update then plays out. _dropClock links the two: OnPlayerDie moves it from below 0 to 0,
 * and Update advances it until it passes _dropTime. It is never set back, so later events set the
 * trigger again but start no second drop.
 */
#include "game/presentation/KnockDown.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace Presentation {

using Services::Events::EventBus;
using Services::Events::PlayerDieEvent;

namespace {
float EaseIn(float x) { return x * x; }
}  // namespace

void KnockDown::Describe(Engine::TypeBuilder<KnockDown>& type) {
    type.Field("_trigger", &KnockDown::_trigger)
        .Field("_looseParts", &KnockDown::_looseParts)
        .Field("_dropTime", &KnockDown::_dropTime)
        .Field("_restHeight", &KnockDown::_restHeight);
}

void KnockDown::OnEnable() {
    EventBus<PlayerDieEvent>::AddListener(this, &KnockDown::OnPlayerDie, false);
    _listening = true;
}

void KnockDown::OnDisable() {
    if (!_listening) return;
    EventBus<PlayerDieEvent>::RemoveListener(this, &KnockDown::OnPlayerDie);
    _listening = false;
}

void KnockDown::OnPlayerDie(const PlayerDieEvent&) {
    if (auto* animator = GetComponent<Engine::Animator>()) animator->SetTrigger(_trigger);
    else Engine::Log::Warning(GetGameObject().Name() + ": KnockDown has no Animator on its object");
    if (_dropClock >= 0) return;
    _drops.clear();
    const float ground = GetTransform().Position().y + _restHeight;
    // A part at height 1.13 over feet at 0 with _restHeight 0.13 falls 1.0. One already below the
    // rest height gets 0, so it is not lifted.
    for (const Engine::Ref<Engine::Transform>& ref : _looseParts)
        if (Engine::Transform* part = ref.Get())
            _drops.push_back({ref, part->LocalPosition(), std::max(0.0f, part->Position().y - ground)});
    _dropClock = 0;
}

void KnockDown::Update() {
    // The test uses the clock before it advances, so the frame that crosses _dropTime still runs
    // and, with the ratio capped at 1, puts the parts exactly at rest.
    if (_dropClock < 0 || _dropClock > _dropTime) return;
    _dropClock += Engine::Runtime::Get().DeltaTime();
    const float k = _dropTime > 0 ? EaseIn(std::min(_dropClock / _dropTime, 1.0f)) : 1.0f;
    for (const Drop& drop : _drops)
        if (Engine::Transform* part = drop.part.Get()) {
            // Straight down in the world, however the parent has turned (parents are not scaled).
            const Engine::Vector3 down =
                part->Parent() ? part->Parent()->InverseTransformDirection({0, -1, 0}) : Engine::Vector3(0, -1, 0);
            // Measured from the saved start, so frame steps do not add up errors. Halfway through
            // the time k is 0.25, a quarter of the fall.
            part->SetLocalPosition(drop.start + down * (drop.height * k));
        }
}

}  // namespace Presentation

TAPEWISE_REGISTER_COMPONENT(Presentation::KnockDown);
