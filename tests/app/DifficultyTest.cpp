// The difficulty search on the fixture level: the reaction it reports is the slowest that wins,
// one frame slower loses, and the table says so.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "app/headless/Difficulty.h"
#include "app/headless/Runner.h"
#include "app/headless/RunnerOptions.h"

namespace App {
namespace {

// The fixture's level, laid over the game's prefabs and animator controllers.
const std::string FIXTURE = std::string(TAPEWISE_SOURCE_DIR) + "/tests/app/fixtures/content";
const std::string GAME_CONTENT = std::string(TAPEWISE_SOURCE_DIR) + "/content";

// One tour of the fixture's level, as from the command line.
bool WonAt(int reaction) {
    RunnerOptions options;
    std::string error;
    EXPECT_TRUE(ParseRunnerOptions({"--content", FIXTURE, "--content", GAME_CONTENT, "--autoplay-all", "quick", "--bot-reaction", std::to_string(reaction)},
                                   options, error));
    std::ostringstream out;
    std::vector<LevelRun> rows;
    RunHeadless(options, out, &rows);
    return rows.size() == 1 && rows[0].outcome == LevelOutcome::Won;
}

TEST(DifficultyTest, TheSlowestWinningReactionWinsAndOneFrameSlowerLoses) {
    RunnerOptions options;
    options.contentDirs = {FIXTURE, GAME_CONTENT};
    std::ostringstream out;
    std::vector<DifficultyRow> rows;
    ASSERT_EQ(MeasureDifficulty(options, out, &rows), 0) << out.str();
    ASSERT_EQ(rows.size(), 1u);
    const DifficultyRow& row = rows[0];
    EXPECT_EQ(row.level, "Street");
    EXPECT_FALSE(row.boss);
    EXPECT_FALSE(row.capped);
    ASSERT_GT(row.slowestFrames, 0);
    EXPECT_NEAR(row.slowestSeconds, row.slowestFrames / 60.0, 1e-6);
    EXPECT_TRUE(WonAt(row.slowestFrames));
    EXPECT_FALSE(WonAt(row.slowestFrames + 1));
    char line[64];
    std::snprintf(line, sizeof line, "  %.2f %7d\n", row.slowestSeconds, row.slowestFrames);
    EXPECT_NE(out.str().find(line), std::string::npos) << out.str();
}

}  // namespace
}  // namespace App
