#include "engine/platform/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

int PosixFileSystem::Open(const std::string& path, OpenMode mode, int& handle) {
    int flags = O_CLOEXEC;
    switch (mode) {
        // Non-blocking: opening a FIFO nobody writes to would otherwise wait for ever.
        case OpenMode::Read: flags |= O_RDONLY | O_NONBLOCK; break;
        case OpenMode::Replace: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
        case OpenMode::Directory: flags |= O_RDONLY | O_DIRECTORY; break;
    }
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    if (mode == OpenMode::Read) {
        struct stat info;
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            return NOT_A_REGULAR_FILE;
        }
    }
    handle = fd;
    return 0;
}

int PosixFileSystem::Read(int handle, char* buffer, size_t size, size_t& got) {
    ssize_t n;
    do {
        n = ::read(handle, buffer, size);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return errno;
    got = size_t(n);
    return 0;
}

int PosixFileSystem::Write(int handle, const char* data, size_t size, size_t& written) {
    ssize_t n;
    do {
        n = ::write(handle, data, size);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return errno;
    written = size_t(n);
    return 0;
}

int PosixFileSystem::Sync(int handle) { return ::fsync(handle) == 0 ? 0 : errno; }

// Not retried on EINTR: on Linux the handle is gone either way, and a retry could close another
// thread's new file.
int PosixFileSystem::Close(int handle) { return ::close(handle) == 0 ? 0 : errno; }

int PosixFileSystem::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int PosixFileSystem::Link(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) return 0;
    // Where links cannot be made at all, say so in the one code callers check.
    return errno == EPERM || errno == EXDEV || errno == ENOSYS || errno == EMLINK || errno == EOPNOTSUPP ? ENOTSUP : errno;
}

int PosixFileSystem::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

int PosixFileSystem::ListFolder(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return errno;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return 0;
}

int PosixFileSystem::MakeDirectory(const std::string& path) {
    return ::mkdir(path.c_str(), 0755) == 0 ? 0 : errno;
}

bool PosixFileSystem::Exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

std::string FileError::Describe() const {
    std::string text = call;
    text += ' ';
    text += path;
    text += ": ";
    if (code == NOT_A_REGULAR_FILE) text += "not a regular file";
    else if (code == FILE_TOO_LARGE) text += "larger than " + std::to_string(MAX_READ_BYTES >> 20) + " MB, the most a file read whole may hold";
    else text += std::strerror(code);
    return text;
}

FileError ReadWholeFile(const std::string& path, std::string& out) {
    PosixFileSystem fs;
    return ReadWholeFile(fs, path, out);
}

FileError ReadWholeFile(IFileSystem& fs, const std::string& path, std::string& out) {
    out.clear();
    int handle = -1;
    if (int code = fs.Open(path, OpenMode::Read, handle)) return {code, "open", path};
    char buffer[4096];
    for (;;) {
        size_t got = 0;
        if (int code = fs.Read(handle, buffer, sizeof buffer, got)) {
            fs.Close(handle);
            return {code, "read", path};
        }
        if (got == 0) break;
        // Counted as read, not from the file's size: a file may grow while it is read.
        if (got > MAX_READ_BYTES - out.size()) {
            fs.Close(handle);
            out.clear();
            return {FILE_TOO_LARGE, "read", path};
        }
        out.append(buffer, got);
    }
    if (int code = fs.Close(handle)) return {code, "close", path};
    return {};
}

FileError WriteWholeFile(IFileSystem& fs, const std::string& path, std::string_view data) {
    int handle = -1;
    if (int code = fs.Open(path, OpenMode::Replace, handle)) return {code, "open", path};
    FileError error;
    size_t done = 0;
    while (done < data.size() && !error.Failed()) {
        size_t written = 0;
        int code = fs.Write(handle, data.data() + done, data.size() - done, written);
        // A write that takes nothing without an error would loop for ever: treat it as a full disk.
        if (code == 0 && written == 0) code = ENOSPC;
        if (code) error = {code, "write", path};
        done += written;
    }
    if (!error.Failed()) {
        if (int code = fs.Sync(handle)) error = {code, "fsync", path};
    }
    // Close even after a failure so the handle is not leaked; its own failure counts only when
    // everything before it worked (a deferred write error can surface here).
    int closeCode = fs.Close(handle);
    if (!error.Failed() && closeCode) error = {closeCode, "close", path};
    return error;
}

FileError CreateDirectories(IFileSystem& fs, const std::string& path) {
    // Walk down from the root, one level at a time; levels that exist answer EEXIST.
    for (size_t end = path.find('/', 1); ; end = path.find('/', end + 1)) {
        std::string level = path.substr(0, end);
        if (!level.empty() && level != "/") {
            int code = fs.MakeDirectory(level);
            if (code && code != EEXIST) return {code, "mkdir", level};
        }
        if (end == std::string::npos) break;
    }
    return {};
}

std::string ParentFolder(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

namespace {
std::string WithSlash(std::string folder) {
    if (folder.back() != '/') folder += '/';
    return folder;
}
}  // namespace

std::string DataFolderFor(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && xdgDataHome[0] == '/') return WithSlash(xdgDataHome) + "tapewise/";
    if (home && home[0] == '/') return WithSlash(home) + ".local/share/tapewise/";
    return {};
}

std::string UserDataFolder() { return DataFolderFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

std::string NoDataFolderReasonFor(const char* home) {
    if (!home || !home[0]) return "HOME is not set";
    return "HOME is not an absolute path ('" + std::string(home) + "')";
}

std::string NoUserDataFolderReason() { return NoDataFolderReasonFor(std::getenv("HOME")); }

}  // namespace Engine
