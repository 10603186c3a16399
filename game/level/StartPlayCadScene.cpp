/*
 * Narrows trigger entries down to colliders whose object carries the player controller, then
 * switches on the cut scene and announces its start on the event bus.
 */
#include "game/level/StartPlayCadScene.h"

#include "engine/camera/CutscenePlayer.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/events/Events.h"
#include "game/player/PlayerController.h"

namespace Gameplay::Level::CadScene {

void StartPlayCadScene::Describe(Engine::TypeBuilder<StartPlayCadScene>& type) {
    type.Field("_cutScenePlayer", &StartPlayCadScene::_cutScenePlayer);
}

void StartPlayCadScene::OnTriggerEnter(Engine::Collider& other) {
    if (!other.GetGameObject().GetComponent<Character::Player::PlayerController>()) return;
    // Without the cut scene nothing would ever end the player's stop: start neither.
    if (!_cutScenePlayer) {
        Engine::Log::Error(GetGameObject().Name() + ": StartPlayCadScene has no _cutScenePlayer");
        return;
    }
    // The object is switched on before the event goes out, so a listener reacting to the start
    // does not run ahead of the cut scene's activation.
    _cutScenePlayer->GetGameObject().SetActive(true);
    Services::Events::EventBus<Services::Events::StartCadSceneEvent>::RaiseRegistrationInfo({});
}

}  // namespace Gameplay::Level::CadScene

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::CadScene::StartPlayCadScene);
