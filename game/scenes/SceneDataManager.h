#pragma once
// SceneDataManager: the scene catalogue. It names the scene to start with, the level after the
// saved one (wrapping to the first after the last), each level's settings, and stores the resume
// point ("NextSceneName": despite the key, the index of the level in the scene list). The first
// catalogue created in the run stays for the rest of it; one placed in a later scene removes itself.

#include <memory>
#include <string>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "game/scenes/ScenesDataConfig.h"

namespace Services::Data::Scenes {

class SceneDataManager : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SceneDataManager>& type);

    // The live catalogue, or nullptr if none was created; nothing is created on demand.
    static SceneDataManager* Instance() { return _instance.Get(); }

    void OnCreate() override;

    // The LevelSettings of the list entry with that name; the test level settings if there is none.
    const LevelSettings& GetCurrentSceneLevelSettings(const std::string& sceneName) const;
    // The fixed start scene when configured, otherwise the saved scene.
    std::string GetAppStartScene() const;
    // The name of the scene after the saved one, wrapping to the first.
    std::string GetNextScene() const;
    // The named scene's place in the list counted from 1, or 0 when it is not listed exactly once.
    // Logs nothing.
    int LevelNumber(const std::string& sceneName) const;
    // Stores the index of the named scene as the resume point; nothing if it is not in the list.
    void SaveScene(const std::string& sceneName) const;

private:
    std::string GetLastSaveScene() const;
    bool TryGetSceneIndex(const std::string& sceneName, int& index) const;
    // The first scene, with one warning naming the stored value that has no entry; "" (and no
    // warning) for an empty list.
    std::string FallBackToFirstScene(int storedIndex) const;

    static Engine::Ref<SceneDataManager> _instance;
    std::shared_ptr<ScenesDataConfig> _scenesDataConfig;  // set in the scene
};

}  // namespace Services::Data::Scenes
