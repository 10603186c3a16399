/*
 * Carries one level from scene start to the next scene load through a chain of callbacks. Start
 * hooks the game process's events and calls Init, whose initialise event leads into InitHandler
 * and from there to StartGame. A completion or failure stops the process and goes out on the bus,
 * and the button handlers then load a scene by name. _registered records that the whole chain was
 * hooked up, which OnDestroy needs to know before it unhooks anything.
 */
#include "game/level/StarterGame.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/GameSettings.h"
#include "game/scenes/NextSceneLoader.h"
#include "game/scenes/SceneDataManager.h"

namespace Gameplay::Level {

using namespace Services::Events;
using Services::Data::GameSettings::GameSettings;
using Services::Data::Scenes::SceneDataManager;

void StarterGame::Start() {
    _sceneLoader = GetComponent<Services::Scenes::NextSceneLoader>();
    SceneDataManager* catalogue = SceneDataManager::Instance();
    GameSettings* settings = GameSettings::Instance();
    // The catalogue and the settings come from the boot scene; a level opened without them, or a
    // control object missing a component, is broken content: say what is missing and stay idle.
    if (!_sceneLoader || !catalogue || !settings || !settings->GameProcessConfig() || !GetComponent<IGameProcess>()) {
        Engine::Log::Error(GetGameObject().Name() + ": StarterGame cannot start the level: " +
                           (!_sceneLoader ? "no NextSceneLoader on its object"
                            : !catalogue  ? "no SceneDataManager (start from the boot scene)"
                            : !settings   ? "no GameSettings (start from the boot scene)"
                            : !settings->GameProcessConfig() ? "GameSettings has no gameProcessConfig"
                                                             : "no GameProcess on its object"));
        return;
    }
    // Saved before the level is initialised, so the resume point names this level even when play
    // ends without an outcome.
    catalogue->SaveScene(_sceneLoader->CurrentScene());
    EventBus<StartInitGameEvent>::RaiseRegistrationInfo(StartInitGameEvent{});
    const auto& config = *settings->GameProcessConfig();
    const auto& levelSettings = catalogue->GetCurrentSceneLevelSettings(_sceneLoader->CurrentScene());
    _gameProcess = GetComponent<IGameProcess>();
    // OnDestroy tests this Ref before it touches the raw interface pointer, because the process
    // may already be gone when the scene is torn down.
    _gameProcessComponent = dynamic_cast<Engine::Component*>(_gameProcess);
    // The handlers must be in place before Init: GameProcess invokes the initialise event as
    // Init's last step, so a handler added afterwards would miss it and the level would never
    // start.
    _gameProcess->OnInitializeEvent().Add(this, &StarterGame::InitHandler);
    _gameProcess->OnLevelCompletedEvent().Add(this, &StarterGame::OnCompletedHandler);
    _gameProcess->OnLevelFailureEvent().Add(this, &StarterGame::OnGameFailureHandler);
    _gameProcess->Init(config, levelSettings);
    EventBus<PressContinueEvent>::AddListener(this, &StarterGame::OnContinueHandler, false);
    EventBus<PressRestartEvent>::AddListener(this, &StarterGame::OnRestartHandler, false);
    EventBus<PressMainMenuEvent>::AddListener(this, &StarterGame::OnMainMenuHandler, false);
    _registered = true;
}

void StarterGame::OnDestroy() {
    // Still false when Start gave up early; _gameProcess is then null and no listener was added.
    if (!_registered) return;
    if (_gameProcessComponent) {
        _gameProcess->OnLevelCompletedEvent().Remove(this, &StarterGame::OnCompletedHandler);
        _gameProcess->OnLevelFailureEvent().Remove(this, &StarterGame::OnGameFailureHandler);
    }
    EventBus<PressContinueEvent>::RemoveListener(this, &StarterGame::OnContinueHandler);
    EventBus<PressRestartEvent>::RemoveListener(this, &StarterGame::OnRestartHandler);
    EventBus<PressMainMenuEvent>::RemoveListener(this, &StarterGame::OnMainMenuHandler);
}

void StarterGame::InitHandler() {
    // Works once: with the handler gone, another Init of the same process does not start the level
    // a second time.
    _gameProcess->OnInitializeEvent().Remove(this, &StarterGame::InitHandler);
    EventBus<GameInitCompleteEvent>::RaiseRegistrationInfo(GameInitCompleteEvent{});
    StartGame();
}

void StarterGame::StartGame() {
    // The process listens before StartGameEvent is raised, so an outcome triggered by one of that
    // event's listeners is not missed.
    _gameProcess->StartGame();
    EventBus<StartGameEvent>::RaiseRegistrationInfo(StartGameEvent{});
}

void StarterGame::OnCompletedHandler() {
    // Stopping first takes the process off the bus, so an enemy that reaches the player while the
    // win is being announced cannot add a failure to it.
    _gameProcess->StopGame();
    EventBus<GameCompletedEvent>::RaiseRegistrationInfo(GameCompletedEvent{});
    SaveMoney();
    SceneDataManager* catalogue = SceneDataManager::Instance();
    _nextLevelScene = catalogue->GetNextScene();
    catalogue->SaveScene(_nextLevelScene);
}

void StarterGame::SaveMoney() {
    SaveMoneyEvent evt;
    evt.CurrentSum = 0;
    evt.StartSum = 100;
    EventBus<SaveMoneyEvent>::RaiseRegistrationInfo(evt);
}

void StarterGame::OnGameFailureHandler() {
    _gameProcess->StopGame();
    EventBus<GameLoseEvent>::RaiseRegistrationInfo(GameLoseEvent{});
}

// Needs a completed level: OnCompletedHandler is what fills _nextLevelScene, and until then the
// name is empty.
void StarterGame::OnContinueHandler(const PressContinueEvent&) { _sceneLoader->LoadSceneAsync(_nextLevelScene); }

void StarterGame::OnRestartHandler(const PressRestartEvent&) {
    _sceneLoader->LoadSceneAsync(_sceneLoader->CurrentScene());
}

void StarterGame::OnMainMenuHandler(const PressMainMenuEvent&) {
    _sceneLoader->LoadSceneAsync(SceneDataManager::Instance()->GetAppStartScene());
}

}  // namespace Gameplay::Level

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::StarterGame);
