#include "game/level/GameProcess.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/level/CameraController.h"
#include "game/player/PlayerController.h"

namespace Gameplay::Level {

using namespace Services::Events;

void GameProcess::Describe(Engine::TypeBuilder<GameProcess>& type) {
    type.Field("_player", &GameProcess::_player).Field("_levelFinalVFX", &GameProcess::_levelFinalVFX);
}

void GameProcess::Init(const Services::Data::GameSettings::GameProcessConfig& config,
                       const Services::Data::Scenes::LevelSettings&) {
    // A scene that lacks the camera controller or the player is broken content: say which, and
    // initialise what is there.
    _cameraController = GetComponent<CameraController>();
    if (_cameraController) _cameraController->Init(config.CameraSettings(), _player.Get());
    else Engine::Log::Error(GetGameObject().Name() + ": GameProcess found no CameraController on its object");
    _entityManager = GameEntity::GameEntityManager();
    _hasEntityManager = true;
    if (_player) _player->Init(config.PlayerSettings());
    else Engine::Log::Error(GetGameObject().Name() + ": GameProcess has no _player");
    _onInitializeEvent.Invoke();
}

void GameProcess::StartGame() {
    EventBus<PlayerPathCompletedEvent>::AddListener(this, &GameProcess::PlayerPathCompletedHandler, false);
    EventBus<EnemyReachedPlayerEvent>::AddListener(this, &GameProcess::EnemyReachedPlayerEventHandler, false);
    _listening = true;
}

void GameProcess::StopGame() {
    EventBus<PlayerPathCompletedEvent>::RemoveListener(this, &GameProcess::PlayerPathCompletedHandler);
    EventBus<EnemyReachedPlayerEvent>::RemoveListener(this, &GameProcess::EnemyReachedPlayerEventHandler);
    _listening = false;
}

void GameProcess::Update() {
    if (_hasEntityManager) _entityManager.OnUpdate();
}

void GameProcess::OnDestroy() {
    if (_hasEntityManager) _entityManager.Clear();
    // A level unloaded while still running (reloaded from the debug overlay) must not leave this
    // process's handlers on the bus, where the next level's events would reach a destroyed object.
    if (_listening) StopGame();
}

void GameProcess::PlayerPathCompletedHandler(const PlayerPathCompletedEvent&) {
    if (!_levelFinalVFX) {
        Engine::Log::Warning(GetGameObject().Name() + ": VFX is not assigned!!!");
    } else {
        _levelFinalVFX->SetActive(true);
    }
    _onLevelCompletedEvent.Invoke();
}

void GameProcess::EnemyReachedPlayerEventHandler(const EnemyReachedPlayerEvent&) { _onLevelFailureEvent.Invoke(); }

}  // namespace Gameplay::Level

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::GameProcess);
