// The preferences file against real failures, in real processes: a writer killed with SIGKILL at
// random points, a disk that fills up, a folder that turns read-only, and files damaged in ways a
// hand edit or another program leaves them. Native only: it forks, mounts and sets resource limits.
#if !defined(__EMSCRIPTEN__)

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/device/Preferences.h"
#include "engine/device/PreferencesSystem.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PreferencesFile.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Put(const std::string& file, const std::string& bytes) { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; }

std::vector<std::string> Files(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The payload saved with counter n: its length changes with n, so a file cut short or mixed from
// two saves can never pass for a complete one.
std::string PayloadFor(int32_t n) { return std::string(size_t(n % 97) * 13 + 1, char('a' + n % 26)); }

PreferencesSnapshot SnapshotFor(int32_t n) {
    return {{"Counter", n}, {"Payload", PayloadFor(n)}, {"Volume", float(n) / 7.0f}};
}

// Reads everything a child wrote to the pipe until it closed (the child exited or was killed).
std::string ReadAll(int fd) {
    std::string out;
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        out.append(buffer, size_t(got));
    }
    return out;
}

class PreferencesDurabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A RAM-backed folder when there is one: a kill tests the order of the writes, which the
        // page cache keeps exactly as a disk would, and hundreds of syncs cost nothing there.
        const fs::path base = fs::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                           : fs::temp_directory_path();
        std::string pattern = (base / "tapewise-durability-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        folder = pattern;
        path = folder + "/prefs.txt";
    }
    void TearDown() override {
        chmod(folder.c_str(), 0755);
        fs::remove_all(folder);
    }

    PosixFileSystem files;
    std::string folder;
    std::string path;
};

TEST_F(PreferencesDurabilityTest, AWriterKilledAtAnyPointLeavesTheOldOrTheNewSnapshotAndEveryConfirmedSave) {
#if defined(__SANITIZE_ADDRESS__)
    // A sanitized process costs tens of milliseconds to fork and kill: fewer rounds, same paths.
    constexpr int KILLS = 100;
#else
    constexpr int KILLS = 300;
#endif
    ASSERT_EQ(PreferencesFile(files, path).Save(SnapshotFor(0)), PreferencesResult::Ok);
    std::mt19937 random(20261223);
    int32_t confirmed = 0;  // the last save a child confirmed before it was killed
    int killedMidSave = 0;

    for (int kill = 0; kill < KILLS; ++kill) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0) << std::strerror(errno);
        const pid_t child = fork();
        ASSERT_GE(child, 0) << std::strerror(errno);
        if (child == 0) {
            // The game starting up: read the store, then save a new counter as fast as it can,
            // confirming each save only after Save returned Ok.
            close(pipeEnds[0]);
            LogCapture quiet;
            PosixFileSystem childFiles;
            PreferencesFile file(childFiles, path);
            PreferencesSnapshot loaded;
            if (file.Load(loaded) != PreferencesResult::Ok) _exit(3);
            auto counter = loaded.find("Counter");
            if (counter == loaded.end()) _exit(4);
            for (int32_t n = std::get<int32_t>(counter->second) + 1; n < 1 << 30; ++n) {
                if (write(pipeEnds[1], "\0", 1) != 1) _exit(5);  // about to save n
                if (file.Save(SnapshotFor(n)) != PreferencesResult::Ok) _exit(6);
                if (write(pipeEnds[1], &n, sizeof n) != sizeof n) _exit(5);
            }
            _exit(0);
        }
        close(pipeEnds[1]);
        // Once it starts its first save, let it run up to a few saves more, then kill it anywhere:
        // at any of a save's writes, syncs and renames, or between two saves.
        char started = 1;
        const bool startedOne = read(pipeEnds[0], &started, 1) == 1;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(startedOne && WIFSIGNALED(status)) << "the writer stopped by itself with status " << WEXITSTATUS(status);
        const std::string report = std::string(1, started) + ReadAll(pipeEnds[0]);
        close(pipeEnds[0]);

        // The pipe holds, for each save, a start byte and then the counter once it was confirmed.
        int32_t lastConfirmed = confirmed;
        bool startedUnconfirmed = false;
        for (size_t at = 0; at < report.size();) {
            ++at;  // the start byte
            if (report.size() - at < sizeof(int32_t)) {
                startedUnconfirmed = true;
                break;
            }
            std::memcpy(&lastConfirmed, report.data() + at, sizeof lastConfirmed);
            at += sizeof lastConfirmed;
        }
        killedMidSave += startedUnconfirmed;

        SCOPED_TRACE("kill " + std::to_string(kill) + ", last confirmed save " + std::to_string(lastConfirmed));
        LogCapture log;
        PreferencesSnapshot loaded;
        ASSERT_EQ(PreferencesFile(files, path).Load(loaded), PreferencesResult::Ok);
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << "a killed save left a damaged file";
        ASSERT_EQ(loaded.count("Counter"), 1u) << "the store came back empty";
        const int32_t n = std::get<int32_t>(loaded["Counter"]);
        // The confirmed save, or the one after it that was under way when the kill came.
        EXPECT_GE(n, lastConfirmed);
        EXPECT_LE(n, lastConfirmed + (startedUnconfirmed ? 1 : 0));
        EXPECT_EQ(FormatPreferencesText(loaded), FormatPreferencesText(SnapshotFor(n)));
        if (HasFailure()) return;
        confirmed = n;
    }
    // Some kills landed inside a save, not only between two (how many depends on the machine).
    EXPECT_GT(killedMidSave, 0);
    std::cout << "[          ] " << KILLS << " kills, " << killedMidSave << " inside a save, " << confirmed
              << " saves confirmed, none lost\n";
    const std::vector<std::string> left = Files(folder);
    EXPECT_TRUE(std::none_of(left.begin(), left.end(), [](const std::string& name) { return name.find("corrupt") != std::string::npos; }));
}

// What a child process saw while playing with a disk that fails: its warnings and errors, the
// frames it ran, the progress it read at the start; or why it could not set the failure up.
struct PlayReport {
    std::vector<std::string> errors;
    int frames = -1;
    int bank = -1;
    std::string skip;
};

// Forks; the child runs prepare() (which may say why it cannot, to skip), then plays 30 frames
// that change the store every frame, with the store on the prefs file, and reports.
// What a forked child wrote, whether it exited cleanly; on a failure to fork, why ("skip ...").
struct ChildRun {
    std::string text;
    bool exitedCleanly = false;
};

// Forks; the child runs work() (process-wide changes such as mounts stay in it) and writes what
// it returns to the parent, which waits for it.
ChildRun RunInChild(const std::function<std::string()>& work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {std::string("skip pipe: ") + std::strerror(errno), false};
    const pid_t child = fork();
    if (child < 0) return {std::string("skip fork: ") + std::strerror(errno), false};
    if (child == 0) {
        close(pipeEnds[0]);
        const std::string out = work();
        const ssize_t ignored = write(pipeEnds[1], out.data(), out.size());
        (void)ignored;
        _exit(0);
    }
    close(pipeEnds[1]);
    ChildRun run;
    run.text = ReadAll(pipeEnds[0]);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

PlayReport PlayInChild(const std::string& path, const std::function<std::string()>& prepare) {
    PlayReport report;
    const ChildRun run = RunInChild([&] {
        std::string out;
        if (std::string why = prepare(); !why.empty()) {
            out = "skip " + why + "\n";
        } else {
            LogCapture log;
            PosixFileSystem files;
            PreferencesFile file(files, path);
            Preferences prefs(file);
            {
                Runtime runtime;
                runtime.GetSystem<PreferencesSystem>().SetStore(&prefs);
                int frames = 0;
                for (; frames < 30; ++frames) {
                    // Progress of every kind, more than the disk can take.
                    prefs.SetInt("Frame", frames);
                    prefs.SetString("Journal" + std::to_string(frames), std::string(400, 'j'));
                    runtime.Frame();
                }
                runtime.GetSystem<PreferencesSystem>().SetStore(nullptr);
                for (const auto& entry : log.Entries())
                    if (entry.level != LogLevel::Log) out += entry.text + "\n";
                out += "frames " + std::to_string(frames) + "\nbank " + std::to_string(prefs.GetInt("PlayerBank")) + "\n";
            }
        }
        return out;
    });
    std::istringstream lines(run.text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("skip ", 0) == 0) report.skip = line.substr(5);
        else if (line.rfind("frames ", 0) == 0) report.frames = std::atoi(line.c_str() + 7);
        else if (line.rfind("bank ", 0) == 0) report.bank = std::atoi(line.c_str() + 5);
        else report.errors.push_back(line);
    }
    if (!run.exitedCleanly && report.skip.empty()) report.errors.push_back("the child crashed");
    return report;
}

// Mounts the folder read-only over itself in a mount namespace of the child's own (permission
// bits do not stop root); as another user, takes the folder's write permission away.
std::string MakeFolderReadOnly(const std::string& folder) {
    if (geteuid() != 0) {
        if (chmod(folder.c_str(), 0555) != 0) return std::string("chmod: ") + std::strerror(errno);
        return {};
    }
    if (unshare(CLONE_NEWNS) != 0)
        return std::string("cannot make a mount namespace (unshare: ") + std::strerror(errno) + "), e.g. in a container without CAP_SYS_ADMIN";
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make the mounts private: ") + std::strerror(errno);
    if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return std::string("cannot mount the folder read-only: ") + std::strerror(errno);
    return {};
}

TEST_F(PreferencesDurabilityTest, AFullDiskOrAReadOnlyFolderIsReportedOnceAndPlayGoesOnWithTheOldFileIntact) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string& folder)> prepare;
        const char* reason;  // what the one error says
    };
    const Case cases[] = {
        {"full disk",
         [](const std::string&) -> std::string {
             // Files may grow to 256 bytes: the old file fits, no new one does. Without SIGXFSZ
             // ignored the write would kill the game instead of failing.
             signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{256, 256};
             if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit: ") + std::strerror(errno);
             return {};
         },
         "File too large"},
        {"read-only folder", MakeFolderReadOnly, geteuid() == 0 ? "Read-only file system" : "Permission denied"},
    };
    const PreferencesSnapshot old{{"PlayerBank", int32_t(250)}, {"NextSceneName", int32_t(3)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directory(folder);
        ASSERT_EQ(PreferencesFile(files, path).Save(old), PreferencesResult::Ok);
        const std::string before = Bytes(path);
        const std::vector<std::string> filesBefore = Files(folder);

        const PlayReport report = PlayInChild(path, [&] { return c.prepare(folder); });
        if (!report.skip.empty()) {
            // Only the read-only mount can be impossible here; say so rather than pass quietly.
            std::cout << "[  SKIPPED ] " << c.name << ": " << report.skip << "\n";
            continue;
        }
        EXPECT_EQ(report.frames, 30) << "play stopped";
        EXPECT_EQ(report.bank, 250) << "the old progress was not read";
        const std::vector<std::string>& errors = report.errors;
        ASSERT_EQ(errors.size(), 1u) << "reported " << errors.size() << " times";
        EXPECT_NE(errors[0].find("preferences: cannot save " + path), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        EXPECT_EQ(Bytes(path), before);
        EXPECT_EQ(Files(folder), filesBefore) << "a temporary file was left behind";
    }
}

TEST_F(PreferencesDurabilityTest, OneGamePerSaveAndALockLeftByAKilledGameIsTakenOver) {
    std::string holder;
    {
        PreferencesFile first(files, path);
        ASSERT_EQ(first.Lock(holder), FileLock::Result::Locked);
        PreferencesFile second(files, path);
        EXPECT_EQ(second.Lock(holder), FileLock::Result::Held);
        EXPECT_EQ(holder, std::to_string(getpid()));
    }
    // A game killed while it holds the lock leaves the lock file, not the lock.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        PosixFileSystem childFiles;
        PreferencesFile file(childFiles, path);
        std::string ignored;
        const char locked = file.Lock(ignored) == FileLock::Result::Locked ? 'y' : 'n';
        if (write(pipeEnds[1], &locked, 1) != 1) _exit(1);
        for (;;) pause();
    }
    close(pipeEnds[1]);
    char locked = 0;
    ASSERT_EQ(read(pipeEnds[0], &locked, 1), 1);
    close(pipeEnds[0]);
    EXPECT_EQ(locked, 'y');
    PreferencesFile mine(files, path);
    EXPECT_EQ(mine.Lock(holder), FileLock::Result::Held);
    EXPECT_EQ(holder, std::to_string(child));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(mine.Lock(holder), FileLock::Result::Locked);
    EXPECT_TRUE(fs::exists(path + ".lock"));
}

TEST_F(PreferencesDurabilityTest, ADiskWithRoomForTheNewFileButNotACopyOfTheOldStillSaves) {
    // Two pages of room on a RAM disk of the child's own: the old save and the new one take one
    // each, so a backup copy would not fit; the backup is a second name for the old file instead.
    const PreferencesSnapshot old{{"Journal", std::string(3000, 'o')}};
    const PreferencesSnapshot next{{"Journal", std::string(3000, 'n')}};
    const ChildRun run = RunInChild([&] {
        std::string out;
        if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=8k") != 0) {
            out = std::string("skip cannot mount a small RAM disk (") + std::strerror(errno) + ")";
        } else {
            LogCapture log;
            PosixFileSystem childFiles;
            PreferencesFile file(childFiles, path);
            const bool first = file.Save(old) == PreferencesResult::Ok;
            // Nothing else fits now: the disk is full once the new file is written.
            const bool second = file.Save(next) == PreferencesResult::Ok;
            PreferencesSnapshot main, backup;
            std::string reason;
            const bool mainOk = ParsePreferencesText(Bytes(path), main, reason);
            const bool backupOk = ParsePreferencesText(Bytes(path + ".bak"), backup, reason);
            out = std::string(first ? "first " : "first-failed ") + (second ? "second " : "second-failed ") +
                  (mainOk && main == next ? "main-new " : "main-wrong ") + (backupOk && backup == old ? "backup-old " : "backup-wrong ") +
                  std::to_string(log.Count(LogLevel::Error)) + " errors";
        }
        return out;
    });
    if (run.text.rfind("skip ", 0) == 0) GTEST_SKIP() << run.text.substr(5);
    EXPECT_EQ(run.text, "first second main-new backup-old 0 errors");
}

// Complements the damaged-file table of PreferencesFileTest: entries of the wrong kind, each in a
// file whose checksum is right (as a hand edit that recomputed it would leave), fall back to the
// backup and are kept aside.
TEST_F(PreferencesDurabilityTest, EntriesOfTheWrongKindFallBackToTheBackupAndAreKeptAside) {
    auto withChecksum = [](const std::string& entries) {
        const std::string body = "tapewise-prefs 1\n" + entries;
        uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char byte : body) {
            crc ^= byte;
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        char line[32];
        std::snprintf(line, sizeof line, "crc32 %08x\n", unsigned(~crc));
        return body + line;
    };
    struct Case {
        const char* name;
        const char* entries;
    };
    const Case cases[] = {
        {"an int holding a float", "i PlayerBank 2.5\n"},
        {"an int past 32 bits", "i PlayerBank 4294967296\n"},
        {"a float holding a word", "f Volume loud\n"},
        {"a float with a blank in front", "f Volume \t0.5\n"},
        {"a string with a raw blank", "s Name Ann Lee\n"},
        {"a string with a bad escape", "s Name \\q\n"},
        {"a kind that is not a letter", "7 PlayerBank 30\n"},
        {"an upper-case kind", "I PlayerBank 30\n"},
        {"the same key twice, two kinds", "i PlayerBank 30\ns PlayerBank thirty\n"},
        {"no value", "i PlayerBank\n"},
    };
    const PreferencesSnapshot backup{{"PlayerBank", int32_t(20)}};
    int kept = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(path + ".bak", FormatPreferencesText(backup));
        const std::string bytes = withChecksum(c.entries);
        Put(path, bytes);
        LogCapture log;
        PreferencesSnapshot loaded;
        EXPECT_EQ(PreferencesFile(files, path).Load(loaded), PreferencesResult::Ok);
        EXPECT_EQ(FormatPreferencesText(loaded), FormatPreferencesText(backup));
        const std::string aside = path + ".corrupt-" + std::to_string(++kept);
        EXPECT_EQ(log.Count(LogLevel::Error, "bad entry on line"), 1);
        EXPECT_EQ(Bytes(aside), bytes);
    }
}

}  // namespace
}  // namespace Engine

#endif  // !defined(__EMSCRIPTEN__)
