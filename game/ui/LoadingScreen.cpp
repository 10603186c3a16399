/*
 * Passes fade triggers to the Animator on the same object. Show and Hide differ only in the
 * trigger name and share PlayLoadingAnimation, which does the lookup.
 */
#include "game/ui/LoadingScreen.h"

#include "engine/anim/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "game/data/ConstPrm.h"

namespace Gameplay::Level::UI {

void LoadingScreen::Describe(Engine::TypeBuilder<LoadingScreen>& type) {
    // These strings are the names that scene bindings use, so renaming one means changing the
    // scenes as well.
    type.Method("Show", &LoadingScreen::Show).Method("Hide", &LoadingScreen::Hide);
}

void LoadingScreen::Show() { PlayLoadingAnimation(Services::Data::ConstPrm::Animation::FADE_IN); }

void LoadingScreen::Hide() { PlayLoadingAnimation(Services::Data::ConstPrm::Animation::FADE_OUT); }

void LoadingScreen::PlayLoadingAnimation(std::string_view triggerName) {
    // Without an Animator the call logs a warning and has no other effect.
    if (auto* animator = GetComponent<Engine::Animator>()) animator->SetTrigger(triggerName);
    else Engine::Log::Warning(GetGameObject().Name() + ": LoadingScreen has no Animator on its object");
}

}  // namespace Gameplay::Level::UI

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::UI::LoadingScreen);
