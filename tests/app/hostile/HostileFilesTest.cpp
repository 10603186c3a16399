// The runner against files made to hurt it, each generated here (nothing hostile is committed):
// nesting far past any authored file, hierarchies and prefab chains that would exhaust the stack
// or the memory, FIFOs and devices where files belong, huge sparse files, numbers past a float,
// names that climb out of their folder, repeated keys. Every one runs the real program in a
// process of its own, so a crash, a hang or a memory blow-up fails the row instead of the test:
// each must end with its exit status, a message naming the file and what in it, every output line
// printable, in bounded time and memory. Native only: it forks and makes FIFOs.
#if !defined(__EMSCRIPTEN__)

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A run of the program: exit status (or the signal that ended it), everything it printed, its peak
// memory and how long it took.
struct Outcome {
    // Stays -1 when the program was killed by a signal or never started, a value that matches no
    // row's expected status.
    int status = -1;
    int signal = 0;
    bool timedOut = false;
    std::string output;
    // Taken from ru_maxrss, which Linux counts in kilobytes.
    long peakKilobytes = 0;
    double seconds = 0;
};

constexpr int TIME_LIMIT_SECONDS = 60;

// Forks, runs the runner with both its output streams on one pipe, reads that pipe to its end, and
// then reaps the child. Reading has to come before waiting: a child that fills the pipe blocks
// until someone drains it, and would never exit.
Outcome RunProgram(const std::vector<std::string>& args) {
    Outcome outcome;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return outcome;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], 1);
        dup2(pipeEnds[1], 2);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        // A hang ends here, not in the test's own time-out.
        alarm(TIME_LIMIT_SECONDS);
        // execv wants writable char pointers, so the arguments are copied first. The pointers lead
        // into program and copies, which must not be resized or go out of scope before the call.
        std::vector<char*> argv;
        std::string program = TAPEWISE_RUNNER;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (std::string& arg : copies) argv.push_back(arg.data());
        argv.push_back(nullptr);
        // The alarm set above survives execv, and the default action of SIGALRM ends the process,
        // so the parent can tell a hang by the signal.
        execv(program.c_str(), argv.data());
        // Reached just when execv fails. _exit skips the exit handlers and the buffered output
        // inherited from the test process, and 127 is no row's expected status, so the row fails.
        _exit(127);
    }
    // The parent must give up its own write end, or read would never report the end of the output
    // and the loop below would wait forever.
    close(pipeEnds[1]);
    char buffer[65536];
    // Reads until 0, when the last write end is closed. Past the cap the bytes are still read and
    // dropped, since stopping here would block a child that keeps printing.
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        // A flood of messages is a fault of its own; keep enough to show it.
        if (outcome.output.size() < (size_t(4) << 20)) outcome.output.append(buffer, size_t(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    // wait4 returns the resource use of this one child, so a row's peak is not mixed with those of
    // earlier rows. An interrupted wait is tried again.
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.peakKilobytes = usage.ru_maxrss;
    if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
        outcome.timedOut = outcome.signal == SIGALRM;
    }
    return outcome;
}

// Creates missing parent folders and replaces an existing file. The temporary stream is closed
// when the statement ends, so the file can be resized, removed or read straight afterwards.
void Put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The first line that holds a byte outside printable UTF-8 (line breaks end lines), or "".
std::string UnprintableLine(const std::string& output) {
    size_t lineStart = 0;
    for (size_t i = 0; i < output.size(); ++i) {
        // char may be signed; without the cast, bytes from 0x80 up would compare as negative and
        // miss the ranges below.
        const unsigned char c = static_cast<unsigned char>(output[i]);
        if (c == '\n') {
            lineStart = i + 1;
            continue;
        }
        // The lead byte gives the length of the character. Zero, for no valid start, covers
        // control characters including tab and escape, 0x7F, stray continuation bytes, 0xC0 and
        // 0xC1, and anything above 0xF4.
        size_t length = 0;
        if (c >= 0x20 && c < 0x7F) length = 1;
        else if (c >= 0xC2 && c <= 0xDF) length = 2;
        else if (c >= 0xE0 && c <= 0xEF) length = 3;
        else if (c >= 0xF0 && c <= 0xF4) length = 4;
        // A character cut off by the end of the output is rejected before its missing bytes are
        // looked at. For E2 82 AC the length is 3, and both following bytes must have 10 as their
        // top bits.
        bool ok = length > 0 && i + length <= output.size();
        for (size_t k = 1; ok && k < length; ++k) ok = (static_cast<unsigned char>(output[i + k]) & 0xC0) == 0x80;
        // On a last line without a break, find returns npos; the count is then huge and substr
        // stops at the end of the text. The result holds at least the bad byte, so it is never
        // mistaken for the empty string that means success.
        if (!ok) return output.substr(lineStart, output.find('\n', lineStart) - lineStart);
        i += length - 1;
    }
    return "";
}

// A content folder whose one level is the given scene text.
void Level(const fs::path& folder, const std::string& scene) {
    // With Level as the single scene of the build, rows reach it without passing --scene.
    Put(folder / "build.json", R"({"scenes": ["Level"]})");
    Put(folder / "scenes/Level.json", scene);
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    out.reserve(text.size() * size_t(times));
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// An object with one component and its fields, as a scene file writes it.
std::string WithComponent(const std::string& type, const std::string& fields) {
    // The fields text goes in as it stands, so it must be a complete JSON object with its braces,
    // such as {"radius": -0.5}.
    return R"({"objects": [{"name": "Thing", "components": [{"type": ")" + type + R"(", "fields": )" + fields + "}]}]}";
}

// One row: prepare writes the files and gives the command line, the rest is what the run must
// show. The lambdas capture locals of the test by reference, so they can be called only while it
// is running.
struct Case {
    const char* name;
    // Makes the files in the folder; returns the arguments after the program's name.
    std::function<std::vector<std::string>(const fs::path& folder)> prepare;
    // In the rows below, 2 is a run refused over its content or arguments, 1 a validation that
    // found problems, and 0 a run that reported the bad file and carried on.
    int status;
    // Each must appear in the output ("@" stands for the case's folder).
    std::vector<std::string> messages;
};

TEST(HostileFilesTest, EachEndsWithItsStatusAndAMessageNamingFileAndField) {
    const fs::path root = fs::path(testing::TempDir()) / ("hostile-" + std::to_string(getpid()));
    fs::remove_all(root);
    const std::vector<std::string> play = {"--frames", "3"};
    // Each argument list ends with the three-frame limit, so content that is wrongly accepted ends
    // soon with status 0 and fails on its status instead of running until the alarm.
    auto content = [&](const fs::path& folder) {
        std::vector<std::string> args = {"--content", folder.string()};
        args.insert(args.end(), play.begin(), play.end());
        return args;
    };
    const std::string scene = "@/scenes/Level.json: ";
    const Case cases[] = {
        {"an array nested 100,000 deep in a known field",
         [&](const fs::path& f) {
             // Brackets are balanced, so the text is valid JSON and depth is its sole fault.
             Level(f, R"({"objects": [{"name": "A", "transform": {"position": )" + Repeat("[", 100000) + Repeat("]", 100000) + "}}]}");
             return content(f);
         },
         // The path is cut once it says no more.
         2, {scene + "objects[0].transform.position" + Repeat("[0]", 40), "...: nested deeper than 64 levels"}},
        {"the same file given to the validator under another extension",
         [&](const fs::path& f) {
             Level(f, R"({"objects": []})");
             // Counting the root object as level 1, objects is 2, its element 3 and fields 4; the
             // 61st .a is then level 65, the first past the limit of 64, and that is the path the
             // message spells out.
             Put(f / "deep.txt", R"({"objects": [{"fields": )" + Repeat("{\"a\": ", 100000) + "1" + Repeat("}", 100000) + "}]}");
             return std::vector<std::string>{"--content", f.string(), "--validate", (f / "deep.txt").string()};
         },
         1, {"@/deep.txt: objects[0].fields" + Repeat(".a", 60), ".a: nested deeper than 64 levels"}},
        {"a parent chain 1,000 deep",
         [&](const fs::path& f) {
             // With o0 as level 1, o63 is level 64 and o64 the first too deep. A thousand objects
             // stay well below the limit of 20000, so depth is what gets reported.
             std::string objects = R"({"id": "o0"})";
             for (int i = 1; i < 1000; ++i) objects += R"(, {"id": "o)" + std::to_string(i) + R"(", "parent": "#o)" + std::to_string(i - 1) + "\"}";
             Level(f, "{\"objects\": [" + objects + "]}");
             return content(f);
         },
         2, {scene + "object 'o64' (o64), field parent: objects nest deeper than 64 levels (under o0)"}},
        {"a parent chain 30,000 deep (1 MB)",
         [&](const fs::path& f) {
             // The same chain with more than 20000 objects: now the count limit answers, before
             // depth is looked at.
             std::string objects = R"({"id": "o0"})";
             for (int i = 1; i < 30000; ++i) objects += R"(, {"id": "o)" + std::to_string(i) + R"(", "parent": "#o)" + std::to_string(i - 1) + "\"}";
             Level(f, "{\"objects\": [" + objects + "]}");
             return content(f);
         },
         2, {scene + "the build expands to more than 20000 objects (prefabs: Level)"}},
        {"5,000 prefabs each holding the next",
         [&](const fs::path& f) {
             // The last file names P5000, which is never made. That does not matter, because the
             // chain is stopped long before: P0 is level 1, P15 level 16, and P16 the one refused.
             for (int i = 0; i < 5000; ++i)
                 Put(f / ("prefabs/P" + std::to_string(i) + ".json"),
                     R"({"objects": [{"name": "Root"}, {"prefab": "P)" + std::to_string(i + 1) + "\"}]}");
             Level(f, R"({"objects": [{"prefab": "P0"}]})");
             return content(f);
         },
         2, {"prefabs nest deeper than 16 levels (Level -> P0 -> P1 -> P2 -> P3 -> P4 -> P5 -> P6 -> P7 -> P8 -> P9 -> P10 -> P11 -> P12 -> P13 -> P14 -> P15 -> P16)"}},
        {"25 prefabs of 80 bytes, each two instances of the next (2^24 objects)",
         [&](const fs::path& f) {
             // Q0 to Q23 double the instances and Q24 is the leaf. Q15 sits at level 16, so its
             // first instance, at index 1 after R, is the one refused.
             for (int i = 0; i < 25; ++i) {
                 const std::string next = "Q" + std::to_string(i + 1);
                 Put(f / ("prefabs/Q" + std::to_string(i) + ".json"),
                     i == 24 ? R"({"objects": [{"name": "Leaf"}]})"
                             : R"({"objects": [{"name": "R"}, {"prefab": ")" + next + R"("}, {"prefab": ")" + next + "\"}]}");
             }
             Level(f, R"({"objects": [{"prefab": "Q0"}]})");
             return content(f);
         },
         // Depth first, the chain reaches the nesting limit before the objects reach theirs.
         2, {"@/prefabs/Q15.json: object at index 1 (Q16), field prefab: prefabs nest deeper than 16 levels (Level -> Q0 -> Q1"}},
        {"12 prefabs, each four instances of the next (4^12 objects)",
         [&](const fs::path& f) {
             // Twelve levels stay under the nesting limit of 16, so here, unlike the row before,
             // the number of objects is what stops the build.
             for (int i = 0; i < 12; ++i) {
                 const std::string next = R"({"prefab": "W)" + std::to_string(i + 1) + "\"}";
                 Put(f / ("prefabs/W" + std::to_string(i) + ".json"),
                     i == 11 ? R"({"objects": [{"name": "Leaf"}]})"
                             : R"({"objects": [{"name": "R"}, )" + next + ", " + next + ", " + next + ", " + next + "]}");
             }
             Level(f, R"({"objects": [{"prefab": "W0"}]})");
             return content(f);
         },
         2, {"the build expands to more than 20000 objects (prefabs: Level -> W0 -> W1 -> W2 -> W3 -> W4 -> W5 -> W6 -> W7 -> W8"}},
        {"a prefab with 200,000 timeline keys, instanced 50 times",
         [&](const fs::path& f) {
             // One element here and 199,999 from the loop make 200,000 keys. A single instance
             // stays under the limit of 1,000,000 values, but fifty would read ten million, so the
             // limit has to add up over the whole build and not per file.
             std::string keys = "{}";
             for (int i = 1; i < 200000; ++i) keys += ", {}";
             Put(f / "prefabs/Keys.json", R"({"objects": [{"name": "Cut", "components": [{"type": "CutscenePlayer", "fields": {"_timeline": {"transform": [{"keys": [)" +
                                              keys + "]}]}}}]}]}");
             std::string instances = R"({"prefab": "Keys"})";
             for (int i = 1; i < 50; ++i) instances += R"(, {"prefab": "Keys"})";
             Level(f, "{\"objects\": [" + instances + "]}");
             return content(f);
         },
         2, {"@/prefabs/Keys.json: object at index 0 (Cut), component CutscenePlayer, field _timeline.transform[0].keys: the build reads more than 1000000 values"}},
        {"a FIFO as the scene",
         [&](const fs::path& f) {
             // Writes an empty scene to get build.json and the scenes folder, then removes it
             // because mkfifo fails on a name that exists. Opening a FIFO for reading normally
             // blocks until a writer comes, and none does, so the program must check the file type
             // without waiting.
             Level(f, "");
             fs::remove(f / "scenes/Level.json");
             mkfifo((f / "scenes/Level.json").c_str(), 0644);
             return content(f);
         },
         2, {scene + "cannot read the file (open @/scenes/Level.json: not a regular file)"}},
        {"a link to /dev/zero as the scene",
         [&](const fs::path& f) {
             Level(f, "");
             fs::remove(f / "scenes/Level.json");
             // /dev/zero never reports an end, so reading it whole would fill the memory. The link
             // has to be judged by what it leads to.
             fs::create_symlink("/dev/zero", f / "scenes/Level.json");
             return content(f);
         },
         2, {scene + "cannot read the file (open @/scenes/Level.json: not a regular file)"}},
        {"an 8 GB sparse file as the scene",
         [&](const fs::path& f) {
             Level(f, "");
             // Growing the file this way leaves a hole, so on a file system with sparse files it
             // takes next to no disk space. The cast comes before the shift because 8 << 30 does
             // not fit in an int.
             fs::resize_file(f / "scenes/Level.json", uintmax_t(8) << 30);
             return content(f);
         },
         2, {scene + "cannot read the file (read @/scenes/Level.json: larger than 4 MB, the most a file read whole may hold)"}},
        {"a FIFO as the save",
         [&](const fs::path& f) {
             Level(f, R"({"objects": []})");
             // An unreadable save is reported but does not stop the game, hence status 0 here and
             // in the next row.
             mkfifo((f / "prefs.txt").c_str(), 0644);
             std::vector<std::string> args = content(f);
             args.insert(args.end(), {"--prefs", (f / "prefs.txt").string()});
             return args;
         },
         0, {"preferences: cannot read @/prefs.txt: open @/prefs.txt: not a regular file"}},
        {"an 8 GB sparse file as the save",
         [&](const fs::path& f) {
             Level(f, R"({"objects": []})");
             Put(f / "prefs.txt", "");
             fs::resize_file(f / "prefs.txt", uintmax_t(8) << 30);
             std::vector<std::string> args = content(f);
             args.insert(args.end(), {"--prefs", (f / "prefs.txt").string()});
             return args;
         },
         0, {"preferences: cannot read @/prefs.txt: read @/prefs.txt: larger than 4 MB"}},
        {"a FIFO as the scene list, the start scene given by name",
         [&](const fs::path& f) {
             Level(f, R"({"objects": []})");
             // Replaces the build.json that Level wrote, putting Boot first, so that --scene has a
             // choice to make.
             Put(f / "build.json", R"({"scenes": ["Boot", "Level"]})");
             Put(f / "scenes/Boot.json", R"({"objects": []})");
             fs::create_directories(f / "settings");
             mkfifo((f / "settings/ScenesDataConfig.json").c_str(), 0644);
             std::vector<std::string> args = content(f);
             args.insert(args.end(), {"--scene", "Level"});
             return args;
         },
         0, {"@/settings/ScenesDataConfig.json: cannot read the file (open @/settings/ScenesDataConfig.json: not a regular file)"}},
        {"a FIFO as the touch script",
         [&](const fs::path& f) {
             Level(f, R"({"objects": []})");
             // Unlike a save, a touch script that was asked for and cannot be read ends the run
             // with status 2.
             mkfifo((f / "touches.txt").c_str(), 0644);
             std::vector<std::string> args = content(f);
             args.insert(args.end(), {"--touches", (f / "touches.txt").string()});
             return args;
         },
         2, {"--touches: cannot read touch script @/touches.txt (open @/touches.txt: not a regular file)"}},
        {"1e308 in a float field",
         [&](const fs::path& f) {
             // 1e308 still fits a double but is far past the largest float, about 3.4e38, so it
             // parses well and must be caught when it is narrowed.
             Level(f, WithComponent("NavAgent", R"({"_speed": 1e308})"));
             return content(f);
         },
         2, {scene + "object at index 0 (Thing), component NavAgent, field _speed: a number beyond the range of a 32-bit float"}},
        {"1e308 in a vector",
         [&](const fs::path& f) {
             Level(f, R"({"objects": [{"name": "Thing", "transform": {"position": [0, 1e308, 0]}}]})");
             return content(f);
         },
         2, {scene + "object at index 0 (Thing), field transform.position: a number beyond the range of a 32-bit float"}},
        {"a negative radius",
         [&](const fs::path& f) {
             Level(f, WithComponent("SphereCollider", R"({"radius": -0.5})"));
             return content(f);
         },
         2, {scene + "object at index 0 (Thing), component SphereCollider, field radius: expected a size of 0 or more, got -0.5"}},
        {"a prefab name that climbs out of prefabs/",
         [&](const fs::path& f) {
             // Joined to the prefabs folder, this name would lead to the level's own file, which
             // exists. The name itself must therefore be refused; a check for a missing file would
             // not catch it.
             Level(f, R"({"objects": [{"prefab": "../scenes/Level"}]})");
             return content(f);
         },
         2, {scene + "object at index 0 (../scenes/Level), field prefab: a prefab is named by its file name in prefabs/"}},
        {"a 1 MB unknown key and object name",
         [&](const fs::path& f) {
             // 1 << 20 makes 1,048,576 letters. The expected pieces want both name and key
             // shortened, and the limit on output size further down fails a message that repeats
             // them whole.
             const std::string huge(1 << 20, 'k');
             Level(f, R"({"objects": [{"name": ")" + huge + R"(", ")" + huge + R"(": 1}]})");
             return content(f);
         },
         2, {scene + "object at index 0 (kkkk", "...: unknown key 'kkkk"}},
        {"a repeated key",
         [&](const fs::path& f) {
             // A parser that kept the last of two equal keys would silently put the object at 1e9.
             Level(f, R"({"objects": [{"name": "A", "transform": {"position": [0, 0, 0], "position": [1e9, 0, 0]}}]})");
             return content(f);
         },
         2, {scene + "objects[0].transform: the key 'position' appears twice"}},
        {"a line break and terminal codes in an object's name, traced",
         [&](const fs::path& f) {
             // In this raw string the escapes reach the program as JSON, and its parser turns them
             // into a real line break and an escape byte. UnprintableLine accepts line breaks, so
             // it is the expected message that shows the name cannot start a log line of its own.
             Level(f, R"({"objects": [{"name": "A\n1 log forged\u001b[2J"}]})");
             std::vector<std::string> args = content(f);
             args.push_back("--trace");
             return args;
         },
         0, {"1 trace created A\\x0a1 log forged\\x1b[2J\n"}},
        {"control characters and bad UTF-8 in a name the log repeats",
         [&](const fs::path& f) {
             Level(f, R"({"objects": []})");
             std::vector<std::string> args = content(f);
             // An ordinary literal this time, so the argument holds the real bytes. 0xff can never
             // occur in UTF-8 and must come out as the text \xff.
             args.insert(args.end(), {"--scene", "Evil\n0 log Level won\x1b[2J\xff"});
             return args;
         },
         2, {"cannot load scene 'Evil\\x0a0 log Level won\\x1b[2J\\xff'"}},
    };
    long largestPeak = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Folders are numbered by the row's position, since the row names hold spaces and slashes.
        // A folder per row also keeps one row's prefabs and settings out of the next.
        const fs::path folder = root / std::to_string(&c - cases);
        fs::create_directories(folder);
        const Outcome run = RunProgram(c.prepare(folder));
        // Tested before the signal because a time-out also ends in one, SIGALRM, and this message
        // says more. Both are ASSERTs: they leave the test at once, skipping the later rows and
        // the final clean-up, so the generated files stay on disk.
        ASSERT_FALSE(run.timedOut) << "no end within " << TIME_LIMIT_SECONDS << " s\n" << run.output.substr(0, 2000);
        ASSERT_EQ(run.signal, 0) << "ended by signal " << run.signal << " (" << strsignal(run.signal) << ")\n"
                                 << run.output.substr(0, 4000);
        EXPECT_EQ(run.status, c.status) << run.output.substr(0, 4000);
        // Taken by value because the placeholder is replaced in it. The search is for a substring,
        // so an expected text may stop in the middle of a message.
        for (std::string message : c.messages) {
            for (size_t at; (at = message.find('@')) != std::string::npos;) message.replace(at, 1, folder.string());
            EXPECT_NE(run.output.find(message), std::string::npos) << "missing: " << message << "\n" << run.output.substr(0, 4000);
        }
        EXPECT_EQ(UnprintableLine(run.output), "");
        // One message per problem, not one per object of a runaway build.
        EXPECT_LT(run.output.size(), 20000u) << run.output.substr(0, 2000);
        // Keeps the highest peak of all rows, which is checked once after the loop against 512 MB;
        // the line printed for each row shows which one came closest.
        largestPeak = std::max(largestPeak, run.peakKilobytes);
        std::cout << "[          ] " << c.name << ": exit " << run.status << ", " << run.peakKilobytes / 1024 << " MB peak, "
                  << int(run.seconds * 1000) << " ms\n";
    }
    // The runner's own size plus one bounded file; a build that ran away took gigabytes.
    EXPECT_LT(largestPeak, 512 * 1024) << "peak memory " << largestPeak / 1024 << " MB";
    fs::remove_all(root);
}

}  // namespace

#endif  // !defined(__EMSCRIPTEN__)
