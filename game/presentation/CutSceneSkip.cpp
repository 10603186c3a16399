#include "game/presentation/CutSceneSkip.h"

#include "engine/camera/CutscenePlayer.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "game/presentation/UiPieces.h"

namespace Presentation {

using Services::Events::EventBus;
using Services::Events::PlayerTouchInputDataEvent;

void CutSceneSkip::Describe(Engine::TypeBuilder<CutSceneSkip>& type) {
    type.Field("_ignoreTapsFor", &CutSceneSkip::_ignoreTapsFor);
}

void CutSceneSkip::OnEnable() {
    _skipRequested = false;
    EventBus<PlayerTouchInputDataEvent>::AddListener(this, &CutSceneSkip::OnTouch, false);
    _listening = true;
}

void CutSceneSkip::OnDisable() {
    if (!_listening) return;
    EventBus<PlayerTouchInputDataEvent>::RemoveListener(this, &CutSceneSkip::OnTouch);
    _listening = false;
}

void CutSceneSkip::OnTouch(const PlayerTouchInputDataEvent& evt) {
    if (evt.Data.State() != Services::Input::EInputState::Start) return;
    // A tap on a button is the button's, not a wish to skip.
    if (PressesButton(*this, evt.Data.StartPoint())) return;
    const Engine::CutscenePlayer* player = GetComponent<Engine::CutscenePlayer>();
    if (player && player->IsPlaying() && player->PlayTime() >= _ignoreTapsFor) _skipRequested = true;
}

void CutSceneSkip::LateUpdate() {
    if (!_skipRequested) return;
    _skipRequested = false;
    // Here, not in the tap's dispatch: the skip deactivates this object, and a listener leaving the
    // channel while it dispatches would make the next listener (the player) miss this tap.
    if (Engine::CutscenePlayer* player = GetComponent<Engine::CutscenePlayer>()) player->Skip();
}

}  // namespace Presentation

TAPEWISE_REGISTER_COMPONENT(Presentation::CutSceneSkip);
