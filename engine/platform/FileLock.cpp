#include "engine/platform/FileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

#if !defined(__EMSCRIPTEN__)
namespace {

std::string Failure(const char* call, const std::string& path) {
    return std::string(call) + ' ' + path + ": " + std::strerror(errno);
}

}  // namespace
#endif

FileLock::Result FileLock::Acquire(const std::string& lockPath, std::string& holder, std::string& error) {
    Release();
#if defined(__EMSCRIPTEN__)
    // Its flock succeeds without locking anything: claiming the lock would be a lie.
    (void)lockPath, (void)holder, (void)error;
    return Result::Unavailable;
#else
    // O_NOFOLLOW and the regular-file check: the lock file is written, so it must be ours to write.
    int fd;
    do {
        fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = Failure("open", lockPath);
        return Result::Failed;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "open " + lockPath + ": not a regular file";
        return Result::Failed;
    }
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        if (errno != EWOULDBLOCK) {
            error = Failure("flock", lockPath);
            ::close(fd);
            return Result::Failed;
        }
        char text[32] = {};
        const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
        holder = got > 0 ? std::string(text, size_t(got)) : std::string();
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
        if (holder.empty() || holder.find_first_not_of("0123456789") != std::string::npos) holder = "unknown";
        ::close(fd);
        return Result::Held;
    }
    // Only the holder writes the file, so a reader never sees a half-written id for long.
    const std::string id = std::to_string(::getpid()) + "\n";
    // Without the id the lock holds all the same; a second game's message then says "unknown".
    const bool wrote = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, id.data(), id.size(), 0) == ssize_t(id.size());
    (void)wrote;
    _handle = fd;
    return Result::Locked;
#endif
}

void FileLock::Release() {
    if (_handle < 0) return;
    // Closing the last handle drops the lock; the file stays, holding an id nobody holds any more.
    ::close(_handle);
    _handle = -1;
}

}  // namespace Engine
