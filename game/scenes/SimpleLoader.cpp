/*
 * Sets the frame pacing when the component is created, then in Start asks the scene catalogue for
 * a name and starts the routine that loads it. A missing catalogue or an empty name logs an error
 * and returns before any routine is started.
 */
#include "game/scenes/SimpleLoader.h"

#include <string>

#include "engine/async/RoutineScheduler.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/scenes/NextSceneLoader.h"
#include "game/scenes/SceneDataManager.h"

namespace Services::Scenes {

void SimpleLoader::OnCreate() {
    Engine::Application::SetTargetFrameRate(60);
    Engine::Application::SetVSyncCount(0);
    // Logs the values read back from the engine, not the ones requested above.
    Engine::Log::Message("targetFrameRate " + std::to_string(Engine::Application::TargetFrameRate()) + " vSyncCount " +
                         std::to_string(Engine::Application::VSyncCount()) + " ");
}

void SimpleLoader::Start() {
    // Instance() is filled by the catalogue's own OnCreate, so that must have run before this
    // point.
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

TAPEWISE_REGISTER_COMPONENT(Services::Scenes::SimpleLoader);
