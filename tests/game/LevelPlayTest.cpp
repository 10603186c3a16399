// The game's first level played whole from the boot scene, headless, through the real touch input:
// a quick player taps the enemies' zones and wins, collects the reward and continues to the second
// level; a player who never taps is caught, punched once per enemy and restarts.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/game/fixtures/HeadlessRun.h"

namespace Testing {
namespace {

struct LevelPlayTest : ::testing::Test {
    std::string prefs = ::testing::TempDir() + "level-play-prefs.txt";
    void SetUp() override {
        std::remove(prefs.c_str());
        std::remove((prefs + ".bak").c_str());
    }
    std::string Play(const std::string& script, int frames, bool trace = false) {
        App::RunnerOptions options;
        options.contentDirs = {std::string(TAPEWISE_SOURCE_DIR) + "/content"};
        options.frames = uint64_t(frames);
        options.prefsFile = prefs;
        options.events = true;
        options.trace = trace;
        int status = -1;
        const std::string log = RunHeadless(options, script, "level-play-touches.txt", &status);
        EXPECT_EQ(status, 0);
        return log;
    }
};


int Count(const std::string& log, const std::string& fragment) {
    int n = 0;
    for (size_t at = log.find(fragment); at != std::string::npos; at = log.find(fragment, at + 1)) ++n;
    return n;
}

TEST_F(LevelPlayTest, AQuickPlayerWrapsEveryEnemyWinsCollectsTheRewardAndContinues) {
    // From the stop in each area on, a tap every 20 frames on the next of that area's enemies'
    // hands and legs; taps while the hands are out, or on finished zones, do nothing.
    struct Area {
        int area, firstEnemy, enemies, fromFrame, toFrame;
    };
    std::string script;
    for (const Area& a : {Area{1, 1, 2, 150, 700}, Area{2, 3, 3, 700, 1500}})
        for (int frame = a.fromFrame, i = 0; frame < a.toFrame; frame += 20, ++i) {
            const std::string zone = "@EnemyArea" + std::to_string(a.area) + "/Enemy" + std::to_string(a.firstEnemy + i / 2 % a.enemies) +
                                     (i % 2 ? "/hips/LegsZone" : "/hips/spine/HandsZone");
            script += std::to_string(frame) + " began " + zone + "\n" + std::to_string(frame + 1) + " ended " + zone + "\n";
        }
    script += "1600 began @GameScreens/WinScreen/ContinueButton\n1601 ended @GameScreens/WinScreen/ContinueButton\n";
    const std::string log = Play(script, 1604, true);

    EXPECT_EQ(Count(log, "event PlayerStartWrap"), 10) << "one tape on the hands and the legs of each of the five enemies";
    EXPECT_EQ(Count(log, "event PlayerStopWrap"), 10);
    EXPECT_EQ(Count(log, "event EnemyReachedPlayerEvent"), 0);
    EXPECT_EQ(Lines(log, {"Load scene", "SetContainer", "CadSceneEvent", "GameCompletedEvent", "SaveMoneyEvent",
                          "GameLoseEvent", "PressContinueEvent", "Start load"}, FrameNumbers::Drop),
              "log Load scene Level01 completed!!!\n"
              "event StartCadSceneEvent\n"  // the cut scene at the start holds the walk, then lets it go
              "event EndCadSceneEvent\n"
              "log SetContainer EnemyArea1\n"
              "log SetContainer EnemyArea2\n"
              "event GameCompletedEvent\n"
              "event SaveMoneyEvent CurrentSum=0 StartSum=100\n"
              "event PressContinueEvent\n"
              "log Start load next scene...\n"
              "log Load scene Level02 completed!!!\n")
        << log;
    EXPECT_EQ(log.find(" error "), std::string::npos) << log;
    // The win screen opens with the continue button hidden, the counter shows the start sum, and
    // the button comes back once the coins are counted (a zero reward: the first coin completes it).
    EXPECT_EQ(Count(log, " trace activated GameScreens/WinScreen/ContinueButton\n"), 2);
    EXPECT_EQ(Count(log, " trace deactivated GameScreens/WinScreen/ContinueButton\n"), 1);
    EXPECT_GE(Count(log, " trace text GameScreens/WinScreen/MoneyView/MoneyCounter/MoneyText \"100\"\n"), 1);
}

// The frame number of the first line that contains fragment; -1 when none does.
long FrameOf(const std::string& log, const std::string& fragment) {
    const size_t at = log.find(fragment);
    if (at == std::string::npos) return -1;
    const size_t lineStart = log.rfind('\n', at);
    return std::stol(log.substr(lineStart == std::string::npos ? 0 : lineStart + 1));
}

TEST_F(LevelPlayTest, APlayerWhoNeverTapsIsCaughtDiesOnceAndRestarts) {
    const std::string log =
        Play("1600 began @GameScreens/LoseScreen/RestartButton\n1601 ended @GameScreens/LoseScreen/RestartButton\n", 1610,
             true);
    // The lose screen is up in the frame of the loss (it comes in later, see the screens' test);
    // the punch knocks the character down in the frame it lands.
    EXPECT_GT(FrameOf(log, "event GameLoseEvent"), 0);
    EXPECT_EQ(FrameOf(log, " trace activated GameScreens/LoseScreen\n"), FrameOf(log, "event GameLoseEvent"));
    EXPECT_GT(FrameOf(log, "event PlayerDieEvent"), FrameOf(log, "event GameLoseEvent"));
    EXPECT_EQ(FrameOf(log, " trace animator Player SetTrigger KnockDown"), FrameOf(log, "event PlayerDieEvent")) << log;
    EXPECT_EQ(Count(log, "event GameLoseEvent"), 1) << "a level ends once, whichever enemy arrives";
    EXPECT_EQ(Count(log, "event PlayerDieEvent"), 1) << "the second enemy's punch finds the player dead";
    EXPECT_EQ(Count(log, "log Player DIE!!!"), 1);
    EXPECT_EQ(Count(log, "event GameCompletedEvent"), 0);
    EXPECT_EQ(Lines(log, {"PressRestartEvent", "Start load", "Load scene"}, FrameNumbers::Drop),
              "log Load scene Level01 completed!!!\n"
              "event PressRestartEvent\n"
              "log Start load next scene...\n"
              "log Load scene Level01 completed!!!\n");
}

}  // namespace
}  // namespace Testing
