#pragma once
// FileLock: one process at a time for a file the game writes (the save): an advisory lock on a
// lock file beside it. The system drops the lock when the process ends, however it ends, so a lock
// file left by a killed game is no lock, and the next game takes it over. The lock file holds the
// holder's process id, for the message a second game prints.

#include <string>

namespace Engine {

class FileLock {
public:
    enum class Result {
        Locked,  // this process holds the lock until Release or destruction
        Held,    // another live process holds it
        Failed,  // the lock file cannot be made or locked (a read-only folder, a lock file that is a FIFO)
        Unavailable,  // this platform has no advisory locks (WebAssembly: its flock does nothing)
    };

    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Tries once, without waiting. Held: holder is the process id the holder wrote (or "unknown").
    // Failed: error says which call failed on which path.
    Result Acquire(const std::string& lockPath, std::string& holder, std::string& error);
    void Release();
    bool IsLocked() const { return _handle >= 0; }

private:
    int _handle = -1;
};

}  // namespace Engine
