#pragma once
// The scene list: the levels in playing order with their settings, the fixed start scene and its
// switch, and the settings used for a scene that is not in the list (content/settings/ScenesDataConfig.json).

#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/TypeBuilderFwd.h"

namespace Services::Data::Scenes {

// The per-level settings record. It has no fields yet: it is authored with the scene list and
// handed to the game process.
class LevelSettings {
public:
    static void Describe(Engine::TypeBuilder<LevelSettings>&) {}
};

// One entry of the scene list, copied by value.
class SceneData {
public:
    static void Describe(Engine::TypeBuilder<SceneData>& type);
    const std::string& SceneName() const { return _sceneName; }
    const Scenes::LevelSettings& LevelSettings() const { return _levelSettings; }

private:
    std::string _sceneName;
    Scenes::LevelSettings _levelSettings;
};

class ScenesDataConfig : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<ScenesDataConfig>& type);
    // When true the application always opens AppStartScene instead of the resume point.
    bool IsLoadAppStartScene() const { return _isLoadAppStartScene; }
    const std::string& AppStartScene() const { return _appStartScene; }
    // The levels in playing order; a position in this list is a scene's index.
    const std::vector<SceneData>& Scenes() const { return _scenes; }
    const Scenes::LevelSettings& TestLevelSettings() const { return _testLevelSettings; }

private:
    bool _isLoadAppStartScene = false;
    std::string _appStartScene;
    std::vector<SceneData> _scenes;
    Scenes::LevelSettings _testLevelSettings;
};

}  // namespace Services::Data::Scenes
