#include "app/common/GameHost.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/camera/TimelineLibrary.h"
#include "engine/core/Log.h"

namespace App {

namespace {

Engine::RuntimeSettings RuntimeSettingsOf(const GameHostSettings& settings) {
    Engine::RuntimeSettings runtime;
    runtime.fixedDeltaTime = settings.fixedDeltaTime;
    runtime.maxDeltaTime = settings.maxDeltaTime;
    runtime.seed = settings.seed;
    return runtime;
}

}  // namespace

GameHost::GameHost(const GameHostSettings& settings, Engine::IPreferencesBackend& prefsBackend)
    : _settings(settings),
      _prefs(prefsBackend),
      _runtime(std::make_unique<Engine::Runtime>(RuntimeSettingsOf(settings))),
      _content(settings.contentDir) {
    // Controllers and timelines come from the same content folder as the scenes.
    _runtime->GetSystem<Engine::AnimatorSystem>().Controllers().SetFolder(settings.contentDir);
    _runtime->GetSystem<Engine::TimelineLibrary>().SetContentFolder(settings.contentDir);
    _runtime->SetPreferences(&_prefs);
}

GameHost::~GameHost() {
    // Scenes unload with the runtime, while the store they may write to still exists.
    _runtime.reset();
}

bool GameHost::Start() {
    Engine::SceneManager& scenes = _runtime->Scenes();
    if (!_content.Attach(scenes)) return false;
    scenes.SetAsyncLoadFrames(_settings.loadFrames);
    const auto& buildList = scenes.BuildList();
    _firstScene = !_settings.scene.empty() ? _settings.scene : (buildList.empty() ? "" : buildList.front());
    if (_firstScene.empty()) {
        Engine::Log::Error(_settings.contentDir + "/build.json: the build list is empty; there is no boot scene to start");
        return false;
    }
    scenes.LoadScene(_firstScene);
    // An unknown scene: the scene manager has said why.
    return scenes.IsLoadPending();
}

}  // namespace App
