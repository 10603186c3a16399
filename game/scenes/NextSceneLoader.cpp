/*
 * Starts scene loads on request, either polled by a routine or directly through the scene manager.
 * All three load methods share one flag that is never cleared, so whichever is called first wins
 * and later calls do nothing.
 */
#include "game/scenes/NextSceneLoader.h"

#include <memory>

#include "engine/async/RoutineScheduler.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Services::Scenes {

namespace {
template <class Target>
Engine::Routine PollLoad(Target target) {
    // The target is held by value in the coroutine, so a name stays valid across frames after the
    // caller's string is gone.
    auto operation = Engine::Scenes().LoadSceneAsync(target);
    while (!operation->IsDone()) co_await Engine::NextFrame();
}
}  // namespace

Engine::Routine LoadSceneRoutine(std::string sceneName) { return PollLoad(std::move(sceneName)); }
Engine::Routine LoadSceneRoutine(int sceneIndex) { return PollLoad(sceneIndex); }

void RegisterSceneLoadedLog() {
    // The id is known only once registration returns, after the lambda has been made, so both
    // share it through the pointer.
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
    // Registered before the routine starts, so the load cannot complete unlogged.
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

// Unlike the asynchronous loads, this registers no completion log.
void NextSceneLoader::LoadScene(const std::string& sceneName) {
    if (_isStartLoadScene) return;
    _isStartLoadScene = true;
    Engine::Scenes().LoadScene(sceneName);
    Engine::Log::Message("Load next scene...");
}

}  // namespace Services::Scenes

TAPEWISE_REGISTER_COMPONENT(Services::Scenes::NextSceneLoader);
