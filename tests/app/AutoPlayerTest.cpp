// The player bot on a small fixture level (the game's prefabs, one area of two enemies), played
// from the boot scene through the real touch input.

#include <gtest/gtest.h>

#include <sstream>

#include "app/bot/AutoPlayer.h"
#include "app/bot/LevelTour.h"
#include "app/common/GameHost.h"
#include "app/headless/Runner.h"
#include "app/headless/RunnerOptions.h"
#include "tests/app/RunWith.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace App {
namespace {

// The fixture's scenes and settings, laid over the game's prefabs and animator controllers.
const std::string FIXTURE = std::string(TAPEWISE_SOURCE_DIR) + "/tests/app/fixtures/content";
const std::string GAME_CONTENT = std::string(TAPEWISE_SOURCE_DIR) + "/content";

// Matches plain substrings and keeps the output's order, so index 0 is the earliest match. The
// lines come back without their newline.
std::vector<std::string> LinesWith(const std::string& output, const std::string& fragment) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.find(fragment) != std::string::npos) lines.push_back(line);
    return lines;
}

// An output line starts with its frame number and a space: "125 event GameCompletedEvent" gives
// 125. A line with no leading number makes stoull throw.
uint64_t FrameOf(const std::string& line) { return std::stoull(line.substr(0, line.find(' '))); }

TEST(AutoPlayerTest, TheQuickBotTapsOnlyWhenATapTakesWinsAndContinues) {
    const std::vector<std::string> args = {"--content", FIXTURE, "--content", GAME_CONTENT, "--autoplay-all", "quick", "--events"};
    const RunResult run = RunWith(args);
    EXPECT_EQ(run.status, 0) << run.output;
    // A second run with the same arguments must match byte for byte, which covers the random draws
    // as well as the taps.
    EXPECT_EQ(run.output, RunWith(args).output) << "the same taps every time";

    const auto taps = LinesWith(run.output, "PlayerTouchInputDataEvent State=Start");
    const auto lifts = LinesWith(run.output, "PlayerTouchInputDataEvent State=End");
    const auto wraps = LinesWith(run.output, "event PlayerStartWrap");
    const auto won = LinesWith(run.output, "event GameCompletedEvent");
    // Asserted rather than expected, because won[0] is read further down.
    ASSERT_EQ(won.size(), 1u) << run.output;
    ASSERT_GE(wraps.size(), 4u) << "two zones on each of two enemies";
    // Every tap in the level starts a wrap in its own frame: the bot never taps while the hands are
    // out or at a zone a tap cannot reach. The one tap after the win is the continue button.
    ASSERT_EQ(taps.size(), wraps.size() + 1) << run.output;
    // With this and the check above, taps and lifts are both longer than wraps, so the loop's
    // index stays in range for all three.
    ASSERT_EQ(lifts.size(), taps.size());
    for (size_t i = 0; i < wraps.size(); ++i) {
        EXPECT_EQ(FrameOf(taps[i]), FrameOf(wraps[i]));
        EXPECT_EQ(FrameOf(lifts[i]), FrameOf(taps[i]) + 2) << "the finger lifts two frames later";
    }
    EXPECT_GT(FrameOf(taps.back()), FrameOf(won[0]));
    EXPECT_EQ(LinesWith(run.output, "event PressContinueEvent").size(), 1u);
    // One load starts the level, the other follows the press on continue.
    EXPECT_EQ(LinesWith(run.output, "Load scene Street completed").size(), 2u) << "a list of one leads back to itself";

    const auto rows = LinesWith(run.output, " bot Street ");
    ASSERT_EQ(rows.size(), 1u) << run.output;
    // Cutting at the level's name drops the frame number and the "bot" tag, so the columns can be
    // read by position. A new or moved column in the report must be matched in the extraction
    // below.
    std::istringstream row(rows[0].substr(rows[0].find("Street")));
    std::string level, chance, delay, hands, outcome;
    int enemies = 0, tapCount = 0;
    uint64_t frames = 0;
    double seconds = 0, walkShare = 0;
    row >> level >> enemies >> frames >> seconds >> tapCount >> outcome >> walkShare >> chance >> delay >> hands;
    EXPECT_EQ(enemies, 2);
    // The row counts only taps made in the level; the tap on continue is left out.
    EXPECT_EQ(tapCount, int(wraps.size()));
    EXPECT_EQ(outcome, "won");
    // Frames last a sixtieth of a second here, so 600 frames should read as about 10 seconds; the
    // tolerance leaves room for a rounded column.
    EXPECT_NEAR(seconds, frames / 60.0, 0.02);
    // The row's frames run from the end of the level's first load to the win: loaded on frame 5
    // and won on 605 gives 600.
    EXPECT_EQ(FrameOf(won[0]), FrameOf(LinesWith(run.output, "Load scene Street completed")[0]) + frames);
}

TEST(AutoPlayerTest, TheIdleBotNeverTapsAndLoses) {
    const RunResult run = RunWith({"--content", FIXTURE, "--content", GAME_CONTENT, "--autoplay-all", "idle", "--events"});
    EXPECT_EQ(run.status, 0) << "the idle bot is expected to lose a level with enemies\n" << run.output;
    EXPECT_TRUE(LinesWith(run.output, "PlayerTouchInputDataEvent").empty());
    EXPECT_EQ(LinesWith(run.output, "event GameLoseEvent").size(), 1u);
    EXPECT_TRUE(LinesWith(run.output, "event PressRestartEvent").empty()) << "on a tour a lost level is left as it is";
    const auto rows = LinesWith(run.output, " bot Street ");
    ASSERT_EQ(rows.size(), 1u) << run.output;
    // The tap count and the outcome are neighbouring columns, so this one fragment checks both.
    EXPECT_NE(rows[0].find(" 0 lost "), std::string::npos) << "no taps, lost\n" << run.output;
}

TEST(AutoPlayerTest, OutsideATourTheBotRestartsALostLevel) {
    const RunResult run = RunWith({"--content", FIXTURE, "--content", GAME_CONTENT, "--autoplay", "idle", "--frames", "3000", "--events"});
    EXPECT_EQ(run.status, 0);
    // Two restarts mean three tries, and each try has its own row below, including the unfinished
    // one.
    EXPECT_EQ(LinesWith(run.output, "event PressRestartEvent").size(), 2u) << run.output;
    const auto rows = LinesWith(run.output, " bot Street ");
    ASSERT_EQ(rows.size(), 3u) << run.output;
    EXPECT_NE(rows[0].find(" lost"), std::string::npos);
    EXPECT_NE(rows[1].find(" lost"), std::string::npos);
    EXPECT_NE(rows[2].find(" playing"), std::string::npos) << "the third try was still on when the frames ran out";
}

TEST(AutoPlayerTest, ATourSaysWhichLevelDidNotEndAsTheBotsStyleExpects) {
    // A quick bot too slow to react loses; the tour names the level.
    GameHostSettings settings;
    settings.content = Engine::ContentFolders({FIXTURE, GAME_CONTENT});
    GameHost host(settings, Engine::PlatformServices{});
    ASSERT_TRUE(host.Start());
    AutoPlayerSettings slow;
    // Far more than the 5000 frames the loop allows, so no tap can fall within the run.
    slow.reactionFrames = 100000;
    // As the test above shows, a bot outside a tour's command line may restart a lost level; here
    // the loss has to stand for the tour to record it.
    slow.restartOnLose = false;
    AutoPlayer bot(host.GetRuntime(), slow);
    LevelTour tour(host.GetRuntime(), bot, {"Street"});
    Engine::HeadlessPlatform platform(host.GetRuntime());
    // The cap turns a tour that never finishes into a failed Done() check instead of a hang.
    for (int frame = 0; frame < 5000 && !tour.Done(); ++frame) {
        // The bot acts before the step so that its input can be part of that frame; the tour looks
        // at the result afterwards.
        bot.BeforeFrame();
        platform.Step();
        tour.AfterFrame();
    }
    EXPECT_TRUE(tour.Done());
    EXPECT_FALSE(tour.Passed());
    EXPECT_EQ(tour.Problems(), std::vector<std::string>{"Street: lost, the quick bot should have won"});
    ASSERT_EQ(tour.Rows().size(), 1u);
    EXPECT_EQ(tour.Rows()[0].taps, 0);
}

}  // namespace
}  // namespace App
