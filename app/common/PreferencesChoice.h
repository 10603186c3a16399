#pragma once
// Where a native program keeps the player's progress: the save file, locked for the program's
// life so that a second game on the same save cannot undo the first one's progress, or memory
// when there is no file to keep it in. The desktop and the headless runner both choose here; the
// browser keeps its progress in local storage.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/device/Preferences.h"
#include "engine/platform/FileSystem.h"

namespace App {

// What to do when another running game holds the save.
enum class SaveInUse : uint8_t {
    Refuse,        // start nothing (a second desktop window would undo the first one's progress)
    KeepInMemory,  // play on, keeping this run's progress in memory only (a headless run)
};

struct PreferencesChoice {
    std::string path;  // the save file; empty: as useUserDataFolder says
    // Without a path: true, the save in the user's data folder (in memory, with a warning, when
    // there is none); false, in memory, silently.
    bool useUserDataFolder = false;
    SaveInUse inUse = SaveInUse::KeepInMemory;
};

// The back end the choice gives, over files (which must outlive it); nullptr when the save is in
// use and the choice refuses, after the reason is logged.
std::unique_ptr<Engine::IPreferencesBackend> OpenPreferences(const PreferencesChoice& choice,
                                                             Engine::IFileSystem& files);

}  // namespace App
