/*
 * Gathers a frame's buzz requests into one pending type and raises at most one PlayVibroEvent for
 * them. The bus handlers and the hits found by HitWatch all go through Want, and LateUpdate sends
 * and clears what is pending. Start has to take stock first, because Look finds hits only among
 * the zones and enemies recorded there.
 */
#include "game/presentation/GameVibration.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Presentation {

using namespace Services::Events;

void GameVibration::OnCreate() {
    EventBus<PlayerStartWrap>::AddListener(this, &GameVibration::OnStartWrap, false);
    EventBus<GameCompletedEvent>::AddListener(this, &GameVibration::OnCompleted, false);
    EventBus<GameLoseEvent>::AddListener(this, &GameVibration::OnLose, false);
}

void GameVibration::OnDestroy() {
    EventBus<PlayerStartWrap>::RemoveListener(this, &GameVibration::OnStartWrap);
    EventBus<GameCompletedEvent>::RemoveListener(this, &GameVibration::OnCompleted);
    EventBus<GameLoseEvent>::RemoveListener(this, &GameVibration::OnLose);
}

void GameVibration::Start() { _watch.TakeStock(GetGameObject().GetScene()); }

void GameVibration::OnStartWrap(const PlayerStartWrap&) { Want(VibrationType::LIGHT); }
void GameVibration::OnCompleted(const GameCompletedEvent&) { Want(VibrationType::MEDIUM); }
void GameVibration::OnLose(const GameLoseEvent&) { Want(VibrationType::HEAVY); }

void GameVibration::Want(VibrationType type) {
    if (!IsActiveAndEnabled()) return;
    // The comparison relies on VibrationType's values rising with strength. _type keeps its old
    // value after a buzz, so it counts only while _wanted is set.
    if (!_wanted || int(type) > int(_type)) _type = type;
    _wanted = true;
}

void GameVibration::LateUpdate() {
    for (const Hit& hit : _watch.Look()) {
        if (hit.kind == HitKind::Finished) Want(VibrationType::MEDIUM);
        else if (hit.kind == HitKind::Defeated) Want(VibrationType::HEAVY);
    }
    if (!_wanted) return;
    _wanted = false;
    EventBus<PlayVibroEvent>::RaiseRegistrationInfo({_type});
}

}  // namespace Presentation

TAPEWISE_REGISTER_COMPONENT(Presentation::GameVibration);
