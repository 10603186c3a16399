#pragma once
// NextSceneLoader: a level's scene loader. It loads the next level, the same level again or the
// start scene, asynchronously, replacing every open scene, and accepts only the first request.

#include <string>

#include "engine/async/Routine.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

namespace Services::Scenes {

// The load routine this loader and the boot scene's SimpleLoader run: asks for the load, then
// polls it once per frame until done.
Engine::Routine LoadSceneRoutine(std::string sceneName);
Engine::Routine LoadSceneRoutine(int sceneIndex);
// Registers the one-shot scene-loaded callback that logs "Load scene <name> completed!!!" and
// unregisters itself. It keeps nothing of the loader, so it outlives the scene that registered it.
void RegisterSceneLoadedLog();

class NextSceneLoader : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<NextSceneLoader>& type);

    // The name of the active scene.
    std::string CurrentScene() const;
    void LoadSceneAsync(const std::string& sceneName);
    void LoadSceneAsync(int sceneIndex);
    // Loads synchronously (the switch happens at the start of the next frame), replacing every scene.
    void LoadScene(const std::string& sceneName);

private:
    bool _isStartLoadScene = false;
};

}  // namespace Services::Scenes
