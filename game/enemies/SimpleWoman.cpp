/*
 * Turns two signals into animator triggers: Init, called by her area, fires CHEER, and
 * GameCompletedEvent fires CLAP. The event subscription lasts from OnCreate to OnDestroy and does
 * not depend on Init. Both paths end in SetTrigger.
 */
#include "game/enemies/SimpleWoman.h"

#include "engine/anim/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/ConstPrm.h"
#include "game/events/EventBus.h"

namespace Gameplay::Level::Character::Enemies {

using Services::Events::EventBus;
using Services::Events::GameCompletedEvent;

void SimpleWoman::Describe(Engine::TypeBuilder<SimpleWoman>& type) { type.Field("_animator", &SimpleWoman::_animator); }

void SimpleWoman::OnCreate() { EventBus<GameCompletedEvent>::AddListener(this, &SimpleWoman::Clap, false); }

// Names the same object and handler as OnCreate, so that the subscription ends with the component.
void SimpleWoman::OnDestroy() { EventBus<GameCompletedEvent>::RemoveListener(this, &SimpleWoman::Clap); }

void SimpleWoman::Init() { Cheer(); }

void SimpleWoman::Cheer() { SetTrigger(Services::Data::ConstPrm::Animation::CHEER); }

void SimpleWoman::Clap(const GameCompletedEvent&) { SetTrigger(Services::Data::ConstPrm::Animation::CLAP); }

void SimpleWoman::SetTrigger(const char* name) {
    // Without an animator the reaction is dropped with a warning.
    if (_animator) _animator->SetTrigger(name);
    else Engine::Log::Warning(GetGameObject().Name() + ": SimpleWoman has no _animator");
}

}  // namespace Gameplay::Level::Character::Enemies

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::Character::Enemies::SimpleWoman);
