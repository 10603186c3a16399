#include "game/scenes/NextSceneLoader.h"

#include <memory>

#include "engine/async/RoutineScheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/scenes/SceneDataManager.h"

namespace Services::Scenes {

namespace {
template <class Target>
Engine::Routine PollLoad(Target target) {
    auto operation = Engine::Scenes().LoadSceneAsync(target);
    while (!operation->IsDone()) co_await Engine::NextFrame();
}
}  // namespace

Engine::Routine LoadSceneRoutine(std::string sceneName) { return PollLoad(std::move(sceneName)); }
Engine::Routine LoadSceneRoutine(int sceneIndex) { return PollLoad(sceneIndex); }

void RegisterSceneLoadedLog() {
    auto id = std::make_shared<int>(0);
    *id = Engine::Scenes().AddSceneLoadedListener([id](Engine::Scene& scene, Engine::LoadSceneMode) {
        Engine::Log::Message("Load scene " + scene.Name() + " completed!!!");
        Engine::Scenes().RemoveSceneLoadedListener(*id);
    });
}

void NextSceneLoader::Describe(Engine::TypeBuilder<NextSceneLoader>&) {}

std::string NextSceneLoader::CurrentScene() const { return Engine::Scenes().ActiveScene().Name(); }

void NextSceneLoader::LoadSceneAsync(const std::string& sceneName) {
    if (_isStartLoadScene) return;
    _isStartLoadScene = true;
    RegisterSceneLoadedLog();
    Engine::StartRoutine(*this, LoadSceneRoutine(sceneName));
    Engine::Log::Message("Start load next scene...");
}

void NextSceneLoader::LoadSceneAsync(int sceneIndex) {
    if (_isStartLoadScene) return;
    _isStartLoadScene = true;
    RegisterSceneLoadedLog();
    Engine::StartRoutine(*this, LoadSceneRoutine(sceneIndex));
    Engine::Log::Message("Start load next scene...");
}

void NextSceneLoader::LoadScene(const std::string& sceneName) {
    if (_isStartLoadScene) return;
    _isStartLoadScene = true;
    Engine::Scenes().LoadScene(sceneName);
    Engine::Log::Message("Load next scene...");
}

void SimpleLoader::OnCreate() {
    Engine::Application::SetTargetFrameRate(60);
    Engine::Application::SetVSyncCount(0);
    Engine::Log::Message("targetFrameRate " + std::to_string(Engine::Application::TargetFrameRate()) + " vSyncCount " +
                         std::to_string(Engine::Application::VSyncCount()) + " ");
}

void SimpleLoader::Start() {
    auto* catalogue = Services::Data::Scenes::SceneDataManager::Instance();
    if (!catalogue) {
        Engine::Log::Error(GetGameObject().Name() + ": SimpleLoader found no SceneDataManager: nothing to load");
        return;
    }
    const std::string name = catalogue->GetAppStartScene();
    if (name.empty()) {
        Engine::Log::Error(GetGameObject().Name() +
                           ": SimpleLoader has no start scene to load (the scene list is empty, or the fixed start "
                           "scene is blank); staying in the boot scene");
        return;
    }
    RegisterSceneLoadedLog();
    Engine::StartRoutine(*this, LoadSceneRoutine(name));
}

}  // namespace Services::Scenes

TAPEWISE_REGISTER_COMPONENT(Services::Scenes::NextSceneLoader);
TAPEWISE_REGISTER_COMPONENT(Services::Scenes::SimpleLoader);
