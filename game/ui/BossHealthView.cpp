/*
 * Drives the boss picture and bar from two bus events: BossInitEvent reveals and fills them,
 * BossTakeDamageEvent moves the bar. Every change of the bar goes through SetSmoothProgress, which
 * starts a tween instead of setting the fill directly. Each scene reference is checked before use,
 * so a view without one of its parts still runs the rest.
 */
#include "game/ui/BossHealthView.h"

#include "engine/anim/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace Gameplay::Level::UI::Boss {

using namespace Services::Events;

void BossHealthView::Describe(Engine::TypeBuilder<BossHealthView>& type) {
    type.Field("_animationController", &BossHealthView::_animationController)
        .Field("_bossImage", &BossHealthView::_bossImage)
        .Field("_progress", &BossHealthView::_progress);
}

void BossHealthView::OnCreate() { ActiveWidget(false); }

void BossHealthView::OnEnable() {
    EventBus<BossInitEvent>::AddListener(this, &BossHealthView::InitWidget, false);
    EventBus<BossTakeDamageEvent>::AddListener(this, &BossHealthView::TakeDamageHandler, false);
}

void BossHealthView::OnDisable() {
    EventBus<BossInitEvent>::RemoveListener(this, &BossHealthView::InitWidget);
    EventBus<BossTakeDamageEvent>::RemoveListener(this, &BossHealthView::TakeDamageHandler);
}

// Switches the objects of the images, not this component. The listeners are dropped in OnDisable,
// so if hiding an image also disabled this component, it would miss the BossInitEvent that shows
// it again.
void BossHealthView::ActiveWidget(bool isActive) {
    if (_bossImage) _bossImage->GetGameObject().SetActive(isActive);
    if (_progress) _progress->GetGameObject().SetActive(isActive);
}

void BossHealthView::InitWidget(const BossInitEvent&) {
    ActiveWidget(true);
    SetSmoothProgress(1);
}

void BossHealthView::TakeDamageHandler(const BossTakeDamageEvent& evt) {
    // Health is passed on unscaled and shares its range with the 1 that InitWidget uses for a full
    // bar, so 0.25 leaves a quarter.
    SetSmoothProgress(evt.Health);
    if (evt.IsDone) {
        // Made after the tween to Health, so it wins where the two overlap: the bar ends empty.
        SetSmoothProgress(0);
        if (_animationController) _animationController->SetTrigger("Death");
    }
}

void BossHealthView::SetSmoothProgress(float value) {
    if (_progress) Engine::Tween::Fill(*_progress, value, FILL_SECONDS);
}

}  // namespace Gameplay::Level::UI::Boss

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::UI::Boss::BossHealthView);
