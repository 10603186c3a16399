#include "examples/components/SceneSwitcher.h"

#include "engine/async/RoutineScheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/device/Input.h"

namespace Examples {

void SceneSwitcher::Describe(Engine::TypeBuilder<SceneSwitcher>& type) {
    type.Field("_sceneName", &SceneSwitcher::_sceneName);
}

void SceneSwitcher::Update() {
    if (_started) return;
    for (int i = 0; i < Engine::Input::TouchCount(); ++i) {
        if (Engine::Input::GetTouch(i).phase != Engine::TouchPhase::Began) continue;
        _started = true;
        Engine::StartRoutine(*this, LoadAndWait(_sceneName));
        return;
    }
}

Engine::Routine SceneSwitcher::LoadAndWait(std::string sceneName) {
    // The scene-loaded listener outlives this component (the load destroys it), so it uses only
    // what it captured by value and removes itself.
    auto id = std::make_shared<int>(0);
    *id = Engine::Scenes().AddSceneLoadedListener([id](Engine::Scene& scene, Engine::LoadSceneMode) {
        Engine::Log::Message("Scene " + scene.Name() + " is loaded");
        Engine::Scenes().RemoveSceneLoadedListener(*id);
    });
    Engine::Log::Message("Loading " + sceneName + "...");
    auto operation = Engine::Scenes().LoadSceneAsync(sceneName);
    int frames = 0;
    while (!operation->IsDone()) {
        co_await Engine::NextFrame();
        ++frames;
    }
    // Reached only when the load failed: a successful load destroys this component first.
    Engine::Log::Warning("Loading " + sceneName + " failed after " + std::to_string(frames) + " frames");
}

}  // namespace Examples

TAPEWISE_REGISTER_COMPONENT(Examples::SceneSwitcher);
