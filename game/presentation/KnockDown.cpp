#include "game/presentation/KnockDown.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Presentation {

using Services::Events::EventBus;
using Services::Events::PlayerDieEvent;

void KnockDown::Describe(Engine::TypeBuilder<KnockDown>& type) { type.Field("_trigger", &KnockDown::_trigger); }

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
}

}  // namespace Presentation

TAPEWISE_REGISTER_COMPONENT(Presentation::KnockDown);
