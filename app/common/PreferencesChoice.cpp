/*
 * Picks the store for the player's progress: a locked save file when a path is known, otherwise
 * memory. A given path wins over the user data folder, and the lock result then decides between
 * the file, memory and no store at all.
 */
#include "app/common/PreferencesChoice.h"

#include "engine/core/Log.h"
#include "engine/platform/PreferencesFile.h"

namespace App {

std::unique_ptr<Engine::IPreferencesBackend> OpenPreferences(const PreferencesChoice& choice,
                                                             Engine::IFileSystem& files) {
    std::string path = choice.path;
    if (path.empty() && choice.useUserDataFolder) {
        path = Engine::DefaultPreferencesPath();
        if (path.empty())
            Engine::Log::Warning("no user data folder (" + Engine::NoUserDataFolderReason() +
                                 "): progress is kept in memory only");
    }
    if (path.empty()) return std::make_unique<Engine::MemoryPreferencesBackend>();

    auto file = std::make_unique<Engine::PreferencesFile>(files, path);
    std::string holder;
    // Only Held counts as in use; after any other lock result the run goes on with the file.
    if (file->Lock(holder) != Engine::FileLock::Result::Held) return file;
    // The null return tells the caller to stop, as RunDesktop does with status 1.
    if (choice.inUse == SaveInUse::Refuse) {
        Engine::Log::Error("tapewise is already running with the save " + path + " (process " + holder + ")");
        return nullptr;
    }
    Engine::Log::Error("preferences: " + path + " is in use by another running game (process " + holder +
                       "): this run keeps its progress in memory only");
    return std::make_unique<Engine::MemoryPreferencesBackend>();
}

}  // namespace App
