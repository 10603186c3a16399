/*
 * Runs the headless runner in-process on the example content and checks what a user of the command
 * line sees: printed lines, exit status and files left behind. Most tests go through RunWith,
 * which parses the arguments and then runs them; the tests of rejected arguments call
 * ParseRunnerOptions directly, since RunWith expects parsing to succeed. Expected lines start with
 * a frame number, so they also fix when things happen. The preference tests make several runs on
 * one file, and there each run depends on what the previous one saved.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/headless/Runner.h"
#include "app/headless/RunnerOptions.h"
#include "engine/platform/PreferencesFile.h"
#include "tests/app/RunWith.h"

namespace App {
namespace {

const std::string EXAMPLES = std::string(TAPEWISE_SOURCE_DIR) + "/examples";

// The stream is a temporary, destroyed at the end of its statement, so the text is written and the
// file closed before the path is returned.
std::string TempFile(const std::string& name, const std::string& text) {
    const std::string path = testing::TempDir() + name;
    std::ofstream(path) << text;
    return path;
}

TEST(RunnerTest, PlaysTheExampleScenesWithATouchScriptTheSameWayTwice) {
    // --load-frames 3 shows in the expected output: loading begins on frame 10 and the scene is
    // there on 13.
    const std::vector<std::string> args = {"--content", EXAMPLES + "/content", "--touches", EXAMPLES + "/touches.txt",
                                           "--frames", "50", "--load-frames", "3", "--trace"};
    const RunResult first = RunWith(args);
    const RunResult second = RunWith(args);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.output, second.output);
    EXPECT_EQ(first.output,
              "1 trace created Greeter\n"
              "1 log hello logger ready in Hello\n"
              "1 log visit 1\n"
              "10 log hello 0 began at 540.0 960.0\n"
              "10 log Loading Second...\n"
              "12 log hello 0 ended at 540.0 960.0\n"
              "13 trace created Logger\n"
              "13 trace destroyed Greeter\n"
              "13 log Scene Second is loaded\n"
              "13 log second logger ready in Second\n"
              "40 log second 0 began at 100.0 100.0\n"
              "41 log second 0 moved at 120.0 140.0\n"
              "43 log second 0 ended at 120.0 140.0\n");
}

// Status 0 means the run ended as asked, 1 that the frames ran out before the awaited condition,
// and 2 that the run could not start properly. Without an --until option, reaching the frame limit
// is itself success, as in the case with two frames.
TEST(RunnerTest, ExitStatusSaysWhetherTheStopConditionWasMet) {
    const std::string content = EXAMPLES + "/content";
    const std::string touches = EXAMPLES + "/touches.txt";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string lastLine;  // the last line printed
    };
    // The touch script is the one from the test above, but without --load-frames the load that
    // begins on frame 10 is done on 11. The third case has no touches, so nothing leads to Second
    // and its 30 frames run out.
    const Case cases[] = {
        {{"--content", content, "--touches", touches, "--until-log", "is loaded"}, 0, "11 log second logger ready in Second"},
        {{"--content", content, "--touches", touches, "--until-scene", "Second"}, 0, "11 log second logger ready in Second"},
        {{"--content", content, "--until-scene", "Second", "--frames", "30"}, 1, "1 log visit 1"},
        {{"--content", content, "--scene", "Second", "--frames", "2"}, 0, "1 log second logger ready in Second"},
        {{"--content", content, "--scene", "Nowhere"}, 2, "0 error SceneManager: cannot load scene 'Nowhere': it is not in the build list"},
        {{"--content", testing::TempDir() + "no-such-folder"}, 2, ""},
        {{"--content", content, "--touches", TempFile("bad-touches.txt", "1 began 1 1\n2 tapped 1 1\n")}, 2,
         "0 error " + testing::TempDir() + "bad-touches.txt:2: unknown phase 'tapped' (began, moved, stationary, ended, cancelled)"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunWith(c.args);
        EXPECT_EQ(run.status, c.status) << run.output;
        std::string last = run.output;
        // Dropping the final newline lets rfind find the one before the last line: "a\nb\n"
        // becomes "a\nb", and the text after its newline is "b". Output of a single line has no
        // newline left and is kept whole.
        if (!last.empty()) last.pop_back();
        last = last.substr(last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1);
        // An empty lastLine means the text is not checked, only the status.
        if (!c.lastLine.empty()) {
            EXPECT_EQ(last, c.lastLine) << run.output;
        }
    }
}

TEST(RunnerTest, PreferencesFileCarriesValuesToTheNextRun) {
    // One file per test process: several builds' tests may run at once on one machine.
    const std::string prefs = testing::TempDir() + "runner-prefs-" + std::to_string(getpid()) + ".txt";
    // Leftovers of an earlier process with the same id would change the visit count, so both the
    // file and its backup go first.
    std::remove(prefs.c_str());
    std::remove((prefs + ".bak").c_str());
    const std::vector<std::string> args = {"--content", EXAMPLES + "/content", "--frames", "3", "--prefs", prefs};
    EXPECT_NE(RunWith(args).output.find("1 log visit 1\n"), std::string::npos);
    // The second run reads the 1 saved by the first; saving 2 moves that older state into the
    // backup.
    EXPECT_NE(RunWith(args).output.find("1 log visit 2\n"), std::string::npos);
    // A damaged file is reported, kept aside, and the run starts from the backup.
    std::ofstream(prefs, std::ios::trunc) << "tapewise-prefs 1\ni Visits 99\ncrc32 00000000\n";
    const RunResult damaged = RunWith(args);
    // rfind with position 0 can match only at the start, so this asks whether the output begins
    // with the error.
    EXPECT_EQ(damaged.output.rfind("0 error ", 0), 0u) << damaged.output;
    // The count is 2 again, not 3: the backup still holds 1, and the 99 in the damaged file is
    // ignored.
    EXPECT_NE(damaged.output.find("1 log visit 2\n"), std::string::npos) << damaged.output;
    // The empty suffix stands for the file itself; .corrupt-1 is the damaged copy that was kept
    // aside.
    for (const char* suffix : {"", ".bak", ".corrupt-1"}) std::remove((prefs + suffix).c_str());
}

// The expected position can be worked out by hand. Half the screen height is 960 pixels, so a 60
// degree view has a focal length of 960 / tan 30 = 1662.8 pixels. The target is 2 right and 1 up
// at distance 10: 540 + 332.6 = 872.6 and 960 + 166.3 = 1126.3.
TEST(RunnerTest, TouchesAimedAtObjectsLandWhereTheMainCameraShowsThem) {
    const RunResult run = RunWith({"--content", EXAMPLES + "/content", "--scene", "Aim", "--touches",
                                   EXAMPLES + "/aim-touches.txt", "--frames", "10", "--trace", "--watch", "Target"});
    // One of the scripted touches names an object that does not exist; that is logged, and the run
    // still ends with status 0.
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("1 trace watch Target (2.000, 1.000, 0.000) yaw 0.00\n"), std::string::npos) << run.output;
    // The target's collider centre (2, 1, 0) seen from 10 units back with a 60 degree field of view.
    EXPECT_NE(run.output.find("3 log aim 0 began at 872.6 1126.3\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("6 log aim 0 began at 540.0 960.0\n"), std::string::npos) << run.output;
    // The entry is stamped 8 although the script asks for frame 9: the aim is resolved before
    // frame 9 is counted.
    EXPECT_NE(run.output.find("8 error touch script: frame 9: cannot touch 'Nowhere'"), std::string::npos) << run.output;
}

TEST(RunnerTest, CommandLineRejectsUnknownFlagsAndBadValues) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // "-3" is taken as the value of --frames and rejected for its range, whereas a flag with
    // nothing after it gets the "needs a value" message.
    const Case cases[] = {
        {{"--frame", "10"}, "unknown option '--frame'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-3"}, "--frames: '-3' is not a whole number from 0 to 100000000"},
        {{"--load-frames", "0"}, "--load-frames: '0' is not a whole number from 1 to 100000"},
        {{"--dt", "0"}, "--dt: '0' is not a time step in seconds (above 0, at most 1)"},
        {{"--dt", "fast"}, "--dt: 'fast' is not a time step in seconds (above 0, at most 1)"},
        {{"--autoplay", "fast"}, "--autoplay: 'fast' is not a bot style (quick, idle)"},
        {{"--autoplay-all", "slow"}, "--autoplay-all: 'slow' is not a bot style (quick, idle)"},
    };
    for (const Case& c : cases) {
        RunnerOptions options;
        std::string error;
        EXPECT_FALSE(ParseRunnerOptions(c.args, options, error));
        EXPECT_EQ(error, c.error);
    }
    RunnerOptions options;
    std::string error;
    ASSERT_TRUE(ParseRunnerOptions({"--dt", "0.02", "--seed", "7", "--prefs", "p.txt", "--trace"}, options, error));
    EXPECT_FLOAT_EQ(options.deltaTime, 0.02f);
    EXPECT_EQ(options.seed, 7u);
    EXPECT_TRUE(options.trace);
    // The bot's style and the validator's files are optional: a flag ends them.
    RunnerOptions bot;
    // --autoplay is followed directly by another flag, so its style falls back to quick, and
    // --validate collects names until --seed.
    ASSERT_TRUE(ParseRunnerOptions({"--autoplay", "--frames", "5", "--validate", "a.json", "b.json", "--seed", "2",
                                    "--bot-reaction", "30"},
                                   bot, error));
    EXPECT_EQ(bot.botReaction, 30);
    EXPECT_EQ(bot.autoplay, "quick");
    EXPECT_FALSE(bot.autoplayAll);
    // Records that --frames was on the command line, which the frame count alone could not tell.
    EXPECT_TRUE(bot.framesGiven);
    EXPECT_EQ(bot.validateFiles, (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_EQ(bot.seed, 2u);
}

TEST(RunnerTest, ASecondGameOnOneSavePlaysInMemoryAndLeavesTheFileAsItIs) {
#if defined(__EMSCRIPTEN__)
    // GTEST_SKIP returns from the test, so nothing below runs on that platform.
    GTEST_SKIP() << "WebAssembly has no advisory file locks";
#endif
    const std::string prefs = testing::TempDir() + "runner-locked-" + std::to_string(getpid()) + ".txt";
    const std::vector<std::string> args = {"--content", EXAMPLES + "/content", "--frames", "3", "--prefs", prefs};
    // This run creates the save with one visit; the later checks build on it, hence the assert.
    ASSERT_NE(RunWith(args).output.find("1 log visit 1\n"), std::string::npos);
    std::ifstream before(prefs, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    {
        // The first game, still running.
        Engine::PosixFileSystem files;
        // Holds the lock for the rest of the block. Leaving the block destroys it and frees the
        // save for the last run.
        Engine::PreferencesFile first(files, prefs);
        std::string holder;
        ASSERT_EQ(first.Lock(holder), Engine::FileLock::Result::Locked);
        const RunResult second = RunWith(args);
        EXPECT_EQ(second.status, 0);
        // The process id in the message is this test's own, because both games run in the same
        // process.
        EXPECT_EQ(second.output.rfind("0 error preferences: " + prefs + " is in use by another running game (process " +
                                          std::to_string(getpid()) + "): this run keeps its progress in memory only\n", 0),
                  0u)
            << second.output;
        // The second game starts from empty preferences: had it read the locked save, it would
        // print visit 2.
        EXPECT_NE(second.output.find("1 log visit 1\n"), std::string::npos) << second.output;
        std::ifstream after(prefs, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), bytes);
    }
    // With the lock gone the count goes on from the first run's 1, so the game played in memory
    // added nothing to the file.
    EXPECT_NE(RunWith(args).output.find("1 log visit 2\n"), std::string::npos);
    for (const char* suffix : {"", ".bak", ".lock"}) std::remove((prefs + suffix).c_str());
}

// Errors appear at two stages: some arguments are refused by the parser alone, others only by a
// run that has looked at the files and the scene list. The second kind reaches the user as a log
// line and status 2.
TEST(RunnerTest, CommandLineErrorsNameTheFlag) {
    const std::string content = EXAMPLES + "/content";
    // Rejected while parsing.
    struct ParseCase {
        std::vector<std::string> args;
        std::string error;
    };
    // An empty file name is an argument that was given, so its message differs from the one for a
    // missing value.
    const ParseCase parseCases[] = {
        {{"--prefs", ""}, "--prefs needs a file name, got an empty one"},
        {{"--touches", ""}, "--touches needs a file name, got an empty one"},
        {{"--tour-from", "-1"}, "--tour-from: '-1' is not a whole number from 0 to 100000"},
    };
    for (const ParseCase& c : parseCases) {
        RunnerOptions options;
        std::string error;
        EXPECT_FALSE(ParseRunnerOptions(c.args, options, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
    // Rejected once the files and the content are there to look at.
    struct RunCase {
        std::vector<std::string> args;
        std::string line;  // one of the lines printed
    };
    // /dev/zero never ends, so it has to be refused for its kind before any attempt to read it
    // whole. In the last case two levels have the indexes 0 and 1, which makes 2 the first value
    // out of range.
    const RunCase runCases[] = {
        {{"--content", content, "--touches", testing::TempDir()},
         "0 error --touches: cannot read touch script " + testing::TempDir() + " (open " + testing::TempDir() + ": not a regular file)"},
        {{"--content", content, "--touches", "/dev/zero"},
         "0 error --touches: cannot read touch script /dev/zero (open /dev/zero: not a regular file)"},
        // Without a scene list asset the levels are the build list after its first scene.
        {{"--content", content, "--autoplay-all", "--tour-from", "2"},
         "0 error --tour-from: 2 is past the last level (the list has 2 levels, from index 0)"},
    };
    for (const RunCase& c : runCases) {
        const RunResult run = RunWith(c.args);
        EXPECT_EQ(run.status, 2) << run.output;
        // The line may stand anywhere in the output; the added newline makes sure the message ends
        // there.
        EXPECT_NE(run.output.find(c.line + "\n"), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace App
