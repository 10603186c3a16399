#pragma once
// PreferencesFile: the preferences store's durable back end, one text file (prefs.txt in the user's
// data folder, or a path given on the command line).
//
// The text:                            tapewise-prefs 1
//   one line per entry, sorted by key: i NextSceneName 3
//   "<kind letter> <key> <value>"      s PlayerName Ann\x20Lee
//                                      f Volume 0.800000012
//   CRC-32 of every byte above it:     crc32 004a9400
// Keys and strings escape every byte outside '!'..'~' and the backslash as \xHH (and '\' as \\), so
// any byte string round-trips and a line never holds a space inside a field. Floats are written with
// nine significant digits (enough to read back the same bits); a NaN as "nan:" and its bit pattern.
// A line of an unknown kind letter (from a newer build) is kept and written back unchanged.
//
// Saving never leaves a half-written file: the new text goes to prefs.txt.tmp-<process id> and is
// synced, the current file (when it reads as valid) becomes prefs.txt.bak (a second name for it,
// or a copy where names cannot be shared; a backup that finds no room is skipped, the save goes
// on), the temporary is renamed over prefs.txt, and the folder is synced. Loading tries prefs.txt,
// then prefs.txt.bak, then starts empty; a damaged file is reported and kept as
// prefs.txt.corrupt-<n> (never overwriting one). Every file is read bounded (ReadWholeFile): a
// FIFO, a device or a file past MAX_READ_BYTES is never waited on nor held in memory.
//
// One game per save: Lock() takes prefs.txt.lock (FileLock) for the back end's life. The entry
// points lock before loading; a second game on the same save is told who holds it.

#include <set>
#include <string>
#include <string_view>

#include "engine/device/Preferences.h"
#include "engine/platform/FileLock.h"
#include "engine/platform/FileSystem.h"

namespace Engine {

// The file text of a snapshot, checksum line included.
std::string FormatPreferencesText(const PreferencesSnapshot& snapshot);
// Reads a file text into `out`. On damage returns false, leaves `out` empty and says why in `reason`
// ("empty", "truncated", "bad checksum", "version 2 is newer than this build", "bad entry on line 3").
bool ParsePreferencesText(std::string_view text, PreferencesSnapshot& out, std::string& reason);

// The prefs file in the user's data folder, or empty when this machine has none (see UserDataFolder).
std::string DefaultPreferencesPath();

class PreferencesFile final : public IPreferencesBackend {
public:
    // The file system is not owned and must outlive the back end. Nothing is read before Load.
    PreferencesFile(IFileSystem& fs, std::string path);

    // Missing files are no error (a first run starts empty). Failed only when a file was there but
    // could not be read and no fallback could be read either.
    PreferencesResult Load(PreferencesSnapshot& out) override;
    // Creates the folder when missing. Costs two file syncs and one folder sync.
    PreferencesResult Save(const PreferencesSnapshot& snapshot) override;

    // Takes the save's lock (see the header), creating the folder when missing. Held: another
    // running game has it (holder: its process id); the caller must not use this back end then.
    // Failed (logged as a warning) or Unavailable (WebAssembly, not logged): saving goes on unlocked.
    FileLock::Result Lock(std::string& holder);

    const std::string& Path() const { return _path; }
    std::string BackupPath() const { return _path + ".bak"; }
    std::string LockPath() const { return _path + ".lock"; }
    // This process's own name for the new text while it is written: two writers never share one.
    std::string TemporaryPath() const;
    std::string BackupTemporaryPath() const;

private:
    enum class ReadOutcome { Loaded, Missing, Damaged, Unreadable };
    ReadOutcome ReadValid(const std::string& path, PreferencesSnapshot& out);
    // Renames a damaged file to the first free <path>.corrupt-<n> and reports it.
    FileError KeepAside(const std::string& path, const std::string& reason);
    FileError WriteSnapshot(const std::string& text);
    // Makes the current file (valid) the backup: a hard link, else a copy; false when neither can.
    FileError RefreshBackup(const std::string& current);
    // Removes temporaries a killed save left: this process's, the old fixed names, and while the
    // lock is held (no other writer can be at work) every other process's too.
    void RemoveStaleTemporaries();
    void ReportSaveFailure(const FileError& error);

    IFileSystem& _fs;
    std::string _path;
    FileLock _lock;
    // Failed calls already reported ("write <path>"); cleared by a save that succeeds, so a failure
    // that repeats every frame is logged once.
    std::set<std::string> _reportedFailures;
};

}  // namespace Engine
