// The in-game screen's top on the two-area fixture level: the level label numbers the level from
// the scene list; the progress bar (start at the origin, stops at z 2 and z 30 in the two areas,
// the end at z 42) has a dot for each area, its fill at each stop is the stop's share of the path,
// it grows while walking and never shrinks, and an area's dot turns into a tick once it is cleared.

#include <gtest/gtest.h>

#include <map>

#include "tests/game/fixtures/feedback/FeedbackContent.h"

namespace Testing {
namespace {

const std::string FILL = " trace fill GameScreens/InGameScreen/LevelProgress/Track/Fill ";

// The fill value after each frame it changed in.
std::map<int, float> Fills(const std::string& log) {
    std::map<int, float> fills;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(FILL);
        if (at != std::string::npos) fills[std::stoi(line)] = std::stof(line.substr(at + FILL.size()));
    }
    return fills;
}

float FillAt(const std::map<int, float>& fills, int frame) {
    auto it = fills.upper_bound(frame);
    return it == fills.begin() ? 0.0f : std::prev(it)->second;
}

int FrameOf(const std::string& log, const std::string& fragment) {
    const size_t at = log.find(fragment);
    if (at == std::string::npos) return -1;
    return std::stoi(log.substr(log.rfind('\n', at) + 1));
}

TEST(LevelProgressBarTest, FillsAlongThePathWithATickForEachClearedArea) {
    std::string script;
    for (const auto& [frame, zone] : std::map<int, std::string>{{65, "EnemyArea1/Enemy1/hips/spine/HandsZone"},
                                                                {150, "EnemyArea1/Enemy1/hips/LegsZone"},
                                                                {660, "EnemyArea2/Enemy2/hips/spine/HandsZone"},
                                                                {740, "EnemyArea2/Enemy2/hips/LegsZone"}})
        script += std::to_string(frame) + " began @" + zone + "\n" + std::to_string(frame + 1) + " ended @" + zone + "\n";
    const std::string log = FeedbackContent::Run(FeedbackContent::Folder("tapewise_progress", false), script, 1100, true);
    const std::map<int, float> fills = Fills(log);
    ASSERT_FALSE(fills.empty()) << log;

    std::istringstream in(log);
    int dots = 0;
    for (std::string line; std::getline(in, line);) dots += line.ends_with(" trace created GameScreens/InGameScreen/LevelProgress/Track/AreaDot");
    EXPECT_EQ(dots, 2);

    // Standing in each area: the share of the path walked to its stop.
    EXPECT_NEAR(FillAt(fills, 100), 2.0f / 42, 0.002f);
    EXPECT_NEAR(FillAt(fills, 700), 30.0f / 42, 0.002f);
    EXPECT_GT(FillAt(fills, 1100), 0.98f);  // the player halts a little short of the end
    // Walking between them it grows, and it never shrinks.
    const float midway = FillAt(fills, 400);
    EXPECT_GT(midway, 2.0f / 42 + 0.1f);
    EXPECT_LT(midway, 30.0f / 42 - 0.1f);
    float last = 0;
    for (const auto& [frame, fill] : fills) {
        EXPECT_GE(fill, last) << "frame " << frame;
        last = fill;
    }

    // Each area's tick shows once its enemy is down, before the player walks on.
    const int cleared1 = FrameOf(log, " trace feedback cleared EnemyArea1\n");
    const int cleared2 = FrameOf(log, " trace feedback cleared EnemyArea2\n");
    ASSERT_GT(cleared1, 0);
    ASSERT_GT(cleared2, cleared1);
    EXPECT_EQ(cleared1, FrameOf(log, " trace feedback defeated EnemyArea1/Enemy1\n"));
    EXPECT_NEAR(FillAt(fills, cleared1), 2.0f / 42, 0.002f);
    EXPECT_NEAR(FillAt(fills, cleared2), 30.0f / 42, 0.002f);
}

// The fixture level's screens say "LEVEL 9"; it is the first of its scene list.
TEST(LevelLabelTest, TheLabelCountsFromTheLevelsPlaceInTheSceneList) {
    const std::string log = FeedbackContent::Run(FeedbackContent::Folder("tapewise_progress", false), "", 3, true);
    EXPECT_EQ(FeedbackContent::Lines(log, " trace text GameScreens/InGameScreen/LevelLabel "),
              "trace text GameScreens/InGameScreen/LevelLabel \"LEVEL 1\"\n");
}

}  // namespace
}  // namespace Testing
