#pragma once
// GameHost: the game as every entry point starts it: a runtime reading the content folder (scenes,
// prefabs, settings, animator controllers, timelines), the preferences store over the platform's
// back end, and the first scene asked for. The platform then drives GetRuntime().Frame().
//
// The headless runner, the desktop window and the browser build share it, so the game cannot tell
// them apart.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/content/ContentSceneSource.h"
#include "engine/core/Preferences.h"
#include "engine/core/Runtime.h"

namespace App {

struct GameHostSettings {
    std::string contentDir = "content";  // folder with build.json, scenes/, prefabs/, settings/
    std::string scene;                   // start scene; empty: build index 0 (the boot scene)
    float fixedDeltaTime = 1.0f / 60.0f;  // seconds per frame when the platform gives no real time
    float maxDeltaTime = 0.1f;            // real frame times are clamped to this
    uint64_t seed = 1;                    // random seed
    int loadFrames = 1;                   // frames every asynchronous scene load takes
};

class GameHost {
public:
    // The back end is not owned and must outlive the host (components may save while their scenes
    // unload, after the last frame).
    GameHost(const GameHostSettings& settings, Engine::IPreferencesBackend& prefsBackend);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Reads the scene list and asks for the first scene (loaded in the first frame). False, after
    // the reason is logged, when the content folder, its scene list or the scene is missing.
    bool Start();
    // The scene Start() asked for.
    const std::string& FirstScene() const { return _firstScene; }

    Engine::Runtime& GetRuntime() { return *_runtime; }
    Engine::Preferences& Prefs() { return _prefs; }

private:
    GameHostSettings _settings;
    // Declared before the runtime: the store outlives it.
    Engine::Preferences _prefs;
    std::unique_ptr<Engine::Runtime> _runtime;
    Engine::ContentSceneSource _content;
    std::string _firstScene;
};

}  // namespace App
