#pragma once
// GameProcess: initialises the camera and the player, ticks the level's entity registry every
// frame, and turns the two facts that end a level into its outcome: the player walked its whole
// path (completed), or an enemy reached the player (failed). It listens for them only between
// StartGame and StopGame, so a level ends at most once.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "game/events/Events.h"
#include "game/level/GameEntityManager.h"
#include "game/level/IGameProcess.h"

namespace Gameplay::Level::Character::Player {
class PlayerController;
}

namespace Gameplay::Level {

class CameraController;

class GameProcess : public Engine::Component, public IGameProcess {
public:
    static void Describe(Engine::TypeBuilder<GameProcess>& type);

    Services::Events::Action<>& OnInitializeEvent() override { return _onInitializeEvent; }
    Services::Events::Action<>& OnLevelCompletedEvent() override { return _onLevelCompletedEvent; }
    Services::Events::Action<>& OnLevelFailureEvent() override { return _onLevelFailureEvent; }
    void Init(const Services::Data::GameSettings::GameProcessConfig& config,
              const Services::Data::Scenes::LevelSettings& levelSettings) override;
    void StartGame() override;
    void StopGame() override;

    void Update() override;
    void OnDestroy() override;

    // The scene's references, for content checks: the player, and the finishing effect (nullptr
    // when not set).
    Character::Player::PlayerController* Player() const { return _player.Get(); }
    Engine::GameObject* LevelFinalVFX() const { return _levelFinalVFX.Get(); }

private:
    void PlayerPathCompletedHandler(const Services::Events::PlayerPathCompletedEvent& evt);
    void EnemyReachedPlayerEventHandler(const Services::Events::EnemyReachedPlayerEvent& evt);

    Engine::Ref<Character::Player::PlayerController> _player;  // set in the scene
    Engine::Ref<Engine::GameObject> _levelFinalVFX;            // set in the scene; inactive until the path is done
    Engine::Ref<CameraController> _cameraController;
    GameEntity::GameEntityManager _entityManager;
    bool _hasEntityManager = false;
    bool _listening = false;
    Services::Events::Action<> _onInitializeEvent;
    Services::Events::Action<> _onLevelCompletedEvent;
    Services::Events::Action<> _onLevelFailureEvent;
};

}  // namespace Gameplay::Level
