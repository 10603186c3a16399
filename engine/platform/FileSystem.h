#pragma once
// FileSystem: the handful of file calls the platform's durable files need, behind IFileSystem so a
// test can fail any one of them; PosixFileSystem makes the real calls. Also where the game keeps its
// own files on this machine (the user's data folder).

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class OpenMode {
    Read,       // an existing regular file, for reading; never waits (a FIFO or a device is refused)
    Replace,    // create, or truncate an existing file, for writing (mode 0644)
    Directory,  // an existing folder, to sync its entries
};

// Each call returns 0 or an errno value (ENOENT when the path does not exist), or one of the codes
// below. File handles are the implementation's own ints; every handle that opened must be closed.
constexpr int NOT_A_REGULAR_FILE = -1;  // Open(Read) found a folder, a FIFO, a device or a socket
constexpr int FILE_TOO_LARGE = -2;      // ReadWholeFile stopped at its size limit

class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    virtual int Open(const std::string& path, OpenMode mode, int& handle) = 0;
    // Reads up to `size` bytes; `got` is 0 at the end of the file.
    virtual int Read(int handle, char* buffer, size_t size, size_t& got) = 0;
    // May write fewer than `size` bytes; `written` says how many.
    virtual int Write(int handle, const char* data, size_t size, size_t& written) = 0;
    // Waits until the file's data (or the folder's entries) are on the storage device.
    virtual int Sync(int handle) = 0;
    virtual int Close(int handle) = 0;
    // Atomically replaces `to` with `from`, both in the same folder.
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    // A second name `to` for the file `from` (a hard link): no data is copied. EEXIST when `to` is
    // there; file systems without links answer ENOTSUP, and callers copy instead.
    virtual int Link(const std::string& from, const std::string& to) { (void)from, (void)to; return ENOTSUP; }
    virtual int Remove(const std::string& path) = 0;
    // The names in a folder (not "." or ".."), in no particular order; ENOTSUP where it cannot list.
    virtual int ListFolder(const std::string& folder, std::vector<std::string>& names) {
        (void)folder, (void)names;
        return ENOTSUP;
    }
    // One folder level; EEXIST when something is already there.
    virtual int MakeDirectory(const std::string& path) = 0;
    virtual bool Exists(const std::string& path) = 0;
};

class PosixFileSystem final : public IFileSystem {
public:
    int Open(const std::string& path, OpenMode mode, int& handle) override;
    int Read(int handle, char* buffer, size_t size, size_t& got) override;
    int Write(int handle, const char* data, size_t size, size_t& written) override;
    int Sync(int handle) override;
    int Close(int handle) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Link(const std::string& from, const std::string& to) override;
    int Remove(const std::string& path) override;
    int ListFolder(const std::string& folder, std::vector<std::string>& names) override;
    int MakeDirectory(const std::string& path) override;
    bool Exists(const std::string& path) override;
};

// A failed file call: which call, on which path, and the errno value. A default one is "no error".
struct FileError {
    int code = 0;
    const char* call = "";
    std::string path;

    bool Failed() const { return code != 0; }
    // "write /home/u/.local/share/tapewise/prefs.txt.tmp: No space left on device"
    std::string Describe() const;
};

// What a reader of files it is handed accepts at most: far above any file the game writes or
// ships (the largest scene is ~30 KB, a save ~1 KB), small enough to hold in memory at once.
constexpr size_t MAX_READ_BYTES = size_t(4) << 20;

// The whole file into `out`, at most MAX_READ_BYTES of it (FILE_TOO_LARGE past that, `out` left
// empty). A missing file fails with code ENOENT; anything but a regular file with NOT_A_REGULAR_FILE.
FileError ReadWholeFile(IFileSystem& fs, const std::string& path, std::string& out);
// The same through the real file system, for the readers that have no IFileSystem of their own.
FileError ReadWholeFile(const std::string& path, std::string& out);
// Writes `data` to a new or truncated file, syncs and closes it; any failed call fails the whole.
FileError WriteWholeFile(IFileSystem& fs, const std::string& path, std::string_view data);
// Every missing folder along `path` (like mkdir -p); an existing folder is no error.
FileError CreateDirectories(IFileSystem& fs, const std::string& path);

// The folder part of a path, without its last '/': "/a/b/prefs.txt" -> "/a/b", "prefs.txt" -> ".".
std::string ParentFolder(const std::string& path);

// The game's data folder for these environment values (either may be null): $XDG_DATA_HOME/tapewise/
// when XDG_DATA_HOME is an absolute path, otherwise $HOME/.local/share/tapewise/ (an empty or
// relative XDG_DATA_HOME is ignored); empty when HOME is not an absolute path either. Ends with '/'.
std::string DataFolderFor(const char* xdgDataHome, const char* home);
// DataFolderFor with this process's XDG_DATA_HOME and HOME. The folder may not exist yet.
std::string UserDataFolder();
// Why DataFolderFor(..., home) is empty: "HOME is not set", or "HOME is not an absolute path ('x')".
std::string NoDataFolderReasonFor(const char* home);
// NoDataFolderReasonFor with this process's HOME.
std::string NoUserDataFolderReason();

}  // namespace Engine
