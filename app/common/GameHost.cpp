#include "app/common/GameHost.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/device/PreferencesSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/data/ConstPrm.h"
#include "game/data/DataManager.h"
#include "game/presentation/PlayerSwitches.h"
#include "game/scenes/ScenesDataConfig.h"

namespace App {

namespace {

// The scene list asset the boot scene's catalogue plays.
constexpr const char* SCENE_LIST_ASSET = "ScenesDataConfig";

Engine::RuntimeSettings RuntimeSettingsOf(const GameHostSettings& settings) {
    Engine::RuntimeSettings runtime;
    runtime.fixedDeltaTime = settings.fixedDeltaTime;
    runtime.maxDeltaTime = settings.maxDeltaTime;
    runtime.seed = settings.seed;
    return runtime;
}

}  // namespace

GameHost::GameHost(const GameHostSettings& settings, const Engine::PlatformServices& services)
    : _settings(settings),
      _prefs(services.preferences ? *services.preferences : _memoryPrefs),
      _runtime(std::make_unique<Engine::Runtime>(RuntimeSettingsOf(settings))),
      _content(_runtime->Content()) {
    _runtime->Content() = settings.content;
    Engine::Runtime& runtime = *_runtime;
    runtime.GetSystem<Engine::PreferencesSystem>().SetStore(&_prefs);
    // A platform that names itself hears once, here, of each service it lacks; without a name the
    // systems keep their own silent stubs.
    Engine::IHaptics* haptics = services.haptics;
    if (!haptics && !services.name.empty()) haptics = &_absentHaptics.emplace(services.name);
    if (haptics) runtime.GetSystem<Engine::HapticsSystem>().SetBackend(haptics);
    Engine::IAnalytics* analytics = services.analytics;
    if (!analytics && !services.name.empty()) analytics = &_absentAnalytics.emplace(services.name);
    if (analytics) runtime.GetSystem<Engine::AnalyticsSystem>().SetBackend(analytics);
    if (services.renderer) runtime.GetSystem<Engine::RenderSystem>().SetBackend(services.renderer);
    if (services.audio) runtime.GetSystem<Engine::AudioSystem>().SetBackend(services.audio);
    // The player's sound and vibration switches hold from the first frame.
    Presentation::PlayerSwitches::Apply(runtime);
    // A host is one run of the game: a data manager that shut down with an earlier host in this
    // process (tests run the game again and again) is not this run's.
    Services::Data::DataManager::ResetStaticsForTests();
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
    const std::string boot = buildList.empty() ? "" : buildList.front();
    _firstScene = !_settings.scene.empty() ? _settings.scene : boot;
    if (_firstScene.empty()) {
        Engine::Log::Error(_runtime->Content().PathOfFile("build.json") + ": the build list is empty; there is no boot scene to start");
        return false;
    }
    int level = _settings.level;
    // A level opened by itself would lack what the boot scene creates (the catalogue, the settings).
    if (level == 0 && _firstScene != boot) {
        level = LevelOfScene(_firstScene);
        if (level > 0)
            Engine::Log::Message(_firstScene + " is level " + std::to_string(level) +
                                 " of the scene list: it starts through the boot scene (as --level " +
                                 std::to_string(level) + ")");
    }
    if (level > 0) {
        const std::string refused = PointSaveAtLevel(level);
        if (!refused.empty() && !_settings.openSavedOnBadLevel) {
            Engine::Log::Error(refused);
            return false;
        }
        if (!refused.empty()) Engine::Log::Warning(refused + "; the remembered level opens");
        _firstScene = boot;
    }
    scenes.LoadScene(_firstScene);
    // An unknown scene: the scene manager has said why.
    return scenes.IsLoadPending();
}

int GameHost::LevelOfScene(const std::string& scene) {
    // Content without a scene list (the examples) has no levels: no complaint about it here. Looked
    // for without opening it: opening a FIFO put there would wait for ever.
    if (!_runtime->Content().Has(std::string("settings/") + SCENE_LIST_ASSET + ".json")) return 0;
    auto list = std::dynamic_pointer_cast<Services::Data::Scenes::ScenesDataConfig>(_content.LoadAsset(SCENE_LIST_ASSET));
    if (!list) return 0;
    const auto& entries = list->Scenes();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].SceneName() == scene) return int(i) + 1;
    return 0;
}

std::string GameHost::PointSaveAtLevel(int level) {
    const std::string listFile = _runtime->Content().PathOf("settings", SCENE_LIST_ASSET);
    auto list = std::dynamic_pointer_cast<Services::Data::Scenes::ScenesDataConfig>(_content.LoadAsset(SCENE_LIST_ASSET));
    if (!list) return listFile + ": no scene list, so there is no level " + std::to_string(level) + " to start";
    const int count = int(list->Scenes().size());
    if (level > count)
        return "level " + std::to_string(level) + ": the scene list " + listFile + " has " +
               (count == 1 ? "1 level" : std::to_string(count) + " levels") +
               (count > 0 ? " (1 to " + std::to_string(count) + ")" : "");
    if (list->IsLoadAppStartScene())
        return "level " + std::to_string(level) + ": the scene list " + listFile + " always opens '" +
               list->AppStartScene() + "' (_isLoadAppStartScene), so the boot scene cannot open a level";
    // The save names the level by its place in the list, as after winning the level before it.
    _prefs.SetInt(Services::Data::ConstPrm::PrefsKey::NEXT_LEVEL_SCENE_NAME, int32_t(level - 1));
    return {};
}

}  // namespace App
