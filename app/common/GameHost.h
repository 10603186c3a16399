#pragma once
// GameHost: the game as every entry point starts it: a runtime reading the content folders (scenes,
// prefabs, settings, animator controllers, timelines; each file from the first that has it), the
// platform's services installed in it (the preferences store over the platform's back end,
// haptics, analytics, the renderer, audio; a named absent stub for each one it lacks), and the
// first scene asked for. The platform's driver (Engine::IPlatform) then runs the frames.
//
// The headless runner, the desktop window and the browser build share it, so the game cannot tell
// them apart.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/content/ContentSceneSource.h"
#include "engine/core/Runtime.h"
#include "engine/device/Analytics.h"
#include "engine/device/Haptics.h"
#include "engine/device/Platform.h"
#include "engine/device/Preferences.h"

namespace App {

struct GameHostSettings {
    Engine::ContentFolders content;      // build.json, scenes/, prefabs/, settings/, animators/,
                                         // timelines/: each file from the first folder that has it
    std::string scene;                   // start scene; empty: build index 0 (the boot scene). A
                                         // level of the scene list starts as `level` does
    int level = 0;                       // 1..: start at this level of the scene list, through the
                                         // boot scene (the save then resumes there); 0: as saved
    bool openSavedOnBadLevel = false;    // a level the boot scene cannot open: warn and open the
                                         // remembered level (false: Start fails)
    float fixedDeltaTime = 1.0f / 60.0f;  // seconds per frame when the platform gives no real time
    float maxDeltaTime = 0.1f;            // real frame times are clamped to this
    uint64_t seed = 1;                    // random seed
    int loadFrames = 1;                   // frames every asynchronous scene load takes
};

class GameHost {
public:
    // Installs the platform's services in the runtime, once. They are not owned and must outlive
    // the host (components may save while their scenes unload, after the last frame).
    GameHost(const GameHostSettings& settings, const Engine::PlatformServices& services);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Reads the scene list and asks for the first scene (loaded in the first frame). False, after
    // the reason is logged, when the content folder, its scene list or the scene is missing, or
    // the level asked for is not one the boot scene can open.
    bool Start();
    // The scene Start() asked for.
    const std::string& FirstScene() const { return _firstScene; }

    Engine::Runtime& GetRuntime() { return *_runtime; }
    Engine::Preferences& Prefs() { return _prefs; }

private:
    // A level is started by the boot scene, so that the services it creates exist: points the save
    // at the level. Why not, when the scene list has no such level or always opens a fixed scene;
    // empty when done.
    std::string PointSaveAtLevel(int level);
    // The level number (1..) of a scene of the scene list, or 0.
    int LevelOfScene(const std::string& scene);

    GameHostSettings _settings;
    // Declared before the runtime: the store and the stubs outlive it.
    Engine::MemoryPreferencesBackend _memoryPrefs;  // when the platform keeps no progress
    Engine::Preferences _prefs;
    std::optional<Engine::AbsentHaptics> _absentHaptics;
    std::optional<Engine::AbsentAnalytics> _absentAnalytics;
    std::unique_ptr<Engine::Runtime> _runtime;
    Engine::ContentSceneSource _content;
    std::string _firstScene;
};

}  // namespace App
