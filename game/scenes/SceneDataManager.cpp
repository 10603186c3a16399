/*
 * Keeps the resume point as a position in the configured scene list, stored in the preferences
 * under KEY, and turns it back into a scene name on request. SaveScene looks a name up and writes
 * its index; GetAppStartScene and GetNextScene read that index and guard against values outside
 * the list. Because only the position is stored, reordering the list changes which scene a saved
 * value means. With no config set, lookups run on a shared empty one and so see an empty list.
 */
#include "game/scenes/SceneDataManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/device/Prefs.h"
#include "game/data/ConstPrm.h"

namespace Services::Data::Scenes {

namespace {
const char* const KEY = Services::Data::ConstPrm::PrefsKey::NEXT_LEVEL_SCENE_NAME;
// One static object, built on first use, so the references that callers bind to its list stay
// valid after the call returns.
const ScenesDataConfig& EmptyConfig() {
    static const ScenesDataConfig empty;
    return empty;
}
}  // namespace

Engine::Ref<SceneDataManager> SceneDataManager::_instance;

void SceneData::Describe(Engine::TypeBuilder<SceneData>& type) {
    type.Field("_sceneName", &SceneData::_sceneName).Field("_levelSettings", &SceneData::_levelSettings);
}

void ScenesDataConfig::Describe(Engine::TypeBuilder<ScenesDataConfig>& type) {
    type.Field("_isLoadAppStartScene", &ScenesDataConfig::_isLoadAppStartScene)
        .Field("_appStartScene", &ScenesDataConfig::_appStartScene)
        .Field("_scenes", &ScenesDataConfig::_scenes)
        .Field("_testLevelSettings", &ScenesDataConfig::_testLevelSettings);
}

void SceneDataManager::Describe(Engine::TypeBuilder<SceneDataManager>& type) {
    type.Field("_scenesDataConfig", &SceneDataManager::_scenesDataConfig);
}

void SceneDataManager::OnCreate() {
    // A duplicate destroys its whole game object and returns before _instance is written, so the
    // first catalogue stays registered.
    if (_instance) {
        Engine::Destroy(GetGameObject());
        return;
    }
    _instance = this;
    Engine::DontDestroyOnLoad(GetGameObject());
    if (!_scenesDataConfig)
        Engine::Log::Error(GetGameObject().Name() + ": SceneDataManager has no _scenesDataConfig; the scene list is empty");
}

// number doubles as the "already found" flag, since a match stores i + 1 and so is never 0. For
// the list A, B, A the name B gives 2, while A gives 1 at first and then 0 at its second match.
int SceneDataManager::LevelNumber(const std::string& sceneName) const {
    const auto& scenes = (_scenesDataConfig ? *_scenesDataConfig : EmptyConfig()).Scenes();
    int number = 0;
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i].SceneName() != sceneName) continue;
        if (number != 0) return 0;
        number = int(i) + 1;
    }
    return number;
}

// index is overwritten at every match, so it is only meaningful when the result is true; on
// failure it is put back to 0. For the list A, B, A the name A sets it to 0, then 2, and ends with
// two matches, a warning and false.
bool SceneDataManager::TryGetSceneIndex(const std::string& sceneName, int& index) const {
    const auto& scenes = (_scenesDataConfig ? *_scenesDataConfig : EmptyConfig()).Scenes();
    int matches = 0;
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i].SceneName() != sceneName) continue;
        ++matches;
        index = int(i);
    }
    if (matches == 1) return true;
    // Two entries with the same name count as not found.
    Engine::Log::Warning("NOT SAVE SCENE: scene name not found!!!");
    index = 0;
    return false;
}

// The result refers into the config, or into the shared empty one, and is not a copy. A name
// listed twice gets the test settings too, because TryGetSceneIndex rejects it.
const LevelSettings& SceneDataManager::GetCurrentSceneLevelSettings(const std::string& sceneName) const {
    const ScenesDataConfig& config = _scenesDataConfig ? *_scenesDataConfig : EmptyConfig();
    int index = 0;
    if (TryGetSceneIndex(sceneName, index)) return config.Scenes()[size_t(index)].LevelSettings();
    return config.TestLevelSettings();
}

std::string SceneDataManager::GetAppStartScene() const {
    // The fixed name is returned as authored, without a check against the list, and may be blank;
    // SimpleLoader tests for that.
    if (_scenesDataConfig && _scenesDataConfig->IsLoadAppStartScene()) return _scenesDataConfig->AppStartScene();
    return GetLastSaveScene();
}

std::string SceneDataManager::GetLastSaveScene() const {
    const auto& scenes = (_scenesDataConfig ? *_scenesDataConfig : EmptyConfig()).Scenes();
    const int index = Engine::Prefs::GetInt(KEY, 0);
    // Catches an index left over from a longer list: with three scenes 0 to 2 pass and 3 falls
    // back. An empty list also ends here, as even the default 0 is not below its size.
    if (index < 0 || index >= int(scenes.size())) return FallBackToFirstScene(index);
    return scenes[size_t(index)].SceneName();
}

// Reads the resume point without advancing it; the stored index moves on when SaveScene is called.
// With three scenes, a stored 1 gives index 2, while a stored 2 gives 3 and wraps to 0.
std::string SceneDataManager::GetNextScene() const {
    const auto& scenes = (_scenesDataConfig ? *_scenesDataConfig : EmptyConfig()).Scenes();
    if (scenes.empty()) return FallBackToFirstScene(Engine::Prefs::GetInt(KEY, 0));
    // Separates "nothing saved yet" from a saved 0. The default of 0 alone would lead to index 1
    // and skip the first scene.
    if (Engine::Prefs::HasKey(KEY)) {
        const int stored = Engine::Prefs::GetInt(KEY, 0);
        int next = stored + 1;
        // Wrap-around after the last level.
        if (next > int(scenes.size()) - 1) next = 0;
        // Reached for a stored value of -2 or lower; -1 becomes 0 and counts as the first scene.
        if (next < 0) return FallBackToFirstScene(stored);
        Engine::Log::Message("Return next Level " + scenes[size_t(next)].SceneName());
        return scenes[size_t(next)].SceneName();
    }
    // From here on the key exists, so another call without a save in between takes the branch
    // above and moves on from index 0.
    Engine::Prefs::SetInt(KEY, 0);
    Engine::Log::Warning("Scene not found!!! Return is default index:0 name: " + scenes.front().SceneName());
    return scenes.front().SceneName();
}

void SceneDataManager::SaveScene(const std::string& sceneName) const {
    int index = 0;
    // An unknown or duplicated name leaves the earlier resume point as it was; TryGetSceneIndex
    // has already logged the warning.
    if (!TryGetSceneIndex(sceneName, index)) return;
    Engine::Prefs::SetInt(KEY, index);
    Engine::Log::Message("[SAVE SCENE]: " + sceneName + " index: " + std::to_string(index));
}

std::string SceneDataManager::FallBackToFirstScene(int storedIndex) const {
    const auto& scenes = (_scenesDataConfig ? *_scenesDataConfig : EmptyConfig()).Scenes();
    // With no scene at all there is nothing to name; the caller (the boot loader) reports it.
    if (scenes.empty()) return {};
    Engine::Log::Warning("SceneDataManager: the stored scene index " + std::to_string(storedIndex) +
                         " is outside the scene list (0.." + std::to_string(scenes.size() - 1) +
                         "); using the first scene " + scenes.front().SceneName());
    return scenes.front().SceneName();
}

}  // namespace Services::Data::Scenes

TAPEWISE_REGISTER_COMPONENT(Services::Data::Scenes::SceneDataManager);
TAPEWISE_REGISTER_ASSET(Services::Data::Scenes::ScenesDataConfig);
TAPEWISE_REGISTER_RECORD(Services::Data::Scenes::SceneData);
TAPEWISE_REGISTER_RECORD(Services::Data::Scenes::LevelSettings);
