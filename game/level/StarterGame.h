#pragma once
// StarterGame: drives a level's life. Before the level's first frame it records the scene as the
// resume point, initialises and starts the game process and raises the start events; on the
// outcome it stops the game process, raises the outcome events and, on completion, records the
// next level; then it waits for the screens' buttons and loads the next level, the same one again,
// or the start scene.

#include <string>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "game/events/Events.h"
#include "game/level/IGameProcess.h"

namespace Services::Scenes {
class NextSceneLoader;
}

namespace Gameplay::Level {

class StarterGame : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<StarterGame>&) {}

    void Start() override;
    void OnDestroy() override;

private:
    void InitHandler();
    void OnCompletedHandler();
    void OnGameFailureHandler();
    void OnContinueHandler(const Services::Events::PressContinueEvent& evt);
    void OnRestartHandler(const Services::Events::PressRestartEvent& evt);
    void OnMainMenuHandler(const Services::Events::PressMainMenuEvent& evt);
    void StartGame();
    void SaveMoney();

    Engine::Ref<Engine::Component> _gameProcessComponent;  // keeps _gameProcess's liveness
    IGameProcess* _gameProcess = nullptr;
    Engine::Ref<Services::Scenes::NextSceneLoader> _sceneLoader;
    std::string _nextLevelScene;
    bool _registered = false;
};

}  // namespace Gameplay::Level
