// The game's own levels played by the bot from the boot scene: the quick bot wins every level of
// the scene list, its continue opens the next one (the last the first), and each level paces as a
// short level should; the idle bot, touring the whole list in one run from a clean save, loses
// every level with enemies. Each prints the bot's table. The quick levels are split over a few
// shards that CTest runs side by side; each level starts from a save that names it, as after
// winning the one before.
//
// The difficulty curve: one test per level measures the slowest reaction the quick bot still wins
// it with (CTest runs them side by side) and writes it to a file; a last test, which CTest runs
// after them, reads them all and checks that the curve rises.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/headless/Difficulty.h"
#include "app/headless/Runner.h"
#include "app/headless/RunnerOptions.h"
#include "engine/content/ContentSceneSource.h"
#include "game/scenes/ScenesDataConfig.h"

namespace App {
namespace {

const std::string CONTENT = std::string(TAPEWISE_SOURCE_DIR) + "/content";
// Keep in step with the content_tour_quick_<n> tests in CMakeLists.txt.
constexpr int SHARDS = 4;

size_t LevelCount() {
    const Engine::ContentFolders folders(CONTENT);
    Engine::ContentSceneSource content(folders);
    auto list = std::dynamic_pointer_cast<Services::Data::Scenes::ScenesDataConfig>(content.LoadAsset("ScenesDataConfig"));
    return list ? list->Scenes().size() : 0;
}

// The bot's lines (and any error) of a tour, printed for the test log; the run's status.
int Tour(const char* style, int from, uint64_t levels, std::string& table, std::vector<LevelRun>* rows = nullptr) {
    RunnerOptions options;
    options.contentDirs = {CONTENT};
    options.autoplay = style;
    options.autoplayAll = true;
    options.tourFrom = from;
    options.tourLevels = levels;
    std::ostringstream out;
    const int status = RunHeadless(options, out, rows);
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
        if (line.find(" bot ") != std::string::npos || line.find(" error ") != std::string::npos) table += line + "\n";
    std::cout << table;
    return status;
}

// How a level must pace for the quick bot (game seconds).
constexpr double MIN_LEVEL_SECONDS = 20, MAX_LEVEL_SECONDS = 60;
constexpr double MAX_FIRST_LEVEL_SECONDS = 30, MAX_FIRST_LEVEL_FIRST_CHANCE = 5;
constexpr double MAX_WALK_SHARE = 0.30;
constexpr double MAX_TAP_DELAY = 1.0;   // from stopping in an area to its first wrap
constexpr double MAX_HANDS_CYCLE = 1.5; // out, hold, back

struct ContentTourTest : ::testing::TestWithParam<int> {};

TEST_P(ContentTourTest, TheQuickBotWinsItsLevelsAtAShortLevelsPaceAndContinuesToTheNext) {
    const size_t count = LevelCount();
    ASSERT_GT(count, 0u) << "no scene list in " << CONTENT;
    for (size_t level = size_t(GetParam()); level < count; level += SHARDS) {
        std::string table;
        std::vector<LevelRun> rows;
        EXPECT_EQ(Tour("quick", int(level), 1, table, &rows), 0) << table;
        EXPECT_EQ(table.find(" error "), std::string::npos) << table;
        ASSERT_EQ(rows.size(), 1u) << table;
        const LevelRun& run = rows.front();
        SCOPED_TRACE(run.level);
        EXPECT_GE(run.seconds, MIN_LEVEL_SECONDS);
        EXPECT_LE(run.seconds, level == 0 ? MAX_FIRST_LEVEL_SECONDS : MAX_LEVEL_SECONDS);
        if (level == 0) {
            EXPECT_GE(run.firstChance, 0) << "no tap chance at all";
            EXPECT_LE(run.firstChance, MAX_FIRST_LEVEL_FIRST_CHANCE);
        }
        EXPECT_LE(run.walkSeconds, MAX_WALK_SHARE * run.seconds);
        EXPECT_GE(run.tapDelay, 0) << "the player never stopped in an area";
        EXPECT_LE(run.tapDelay, MAX_TAP_DELAY);
        EXPECT_GE(run.handsCycle, 0) << "no wrap ran";
        EXPECT_LE(run.handsCycle, MAX_HANDS_CYCLE);
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, ContentTourTest, ::testing::Range(0, SHARDS));

TEST(ContentTour, TheIdleBotLosesEveryLevelWithEnemies) {
    std::string table;
    EXPECT_EQ(Tour("idle", -1, 0, table), 0) << table;
    EXPECT_EQ(table.find(" error "), std::string::npos) << table;
}

// Where the per-level measurements meet: one line "<level> <boss 0|1> <frames> <capped 0|1>".
std::string DifficultyFile(size_t level) { return std::string(TAPEWISE_DIFFICULTY_DIR) + "/level" + std::to_string(level) + ".txt"; }

// content_difficulty_<n> runs this with --gtest_filter=...MeasuresOneLevel/<n>.
struct ContentDifficultyTest : ::testing::TestWithParam<int> {};

TEST_P(ContentDifficultyTest, MeasuresOneLevel) {
    const size_t level = size_t(GetParam());
    const std::string file = DifficultyFile(level);
    std::remove(file.c_str());
    if (level >= LevelCount()) GTEST_SKIP() << "the scene list has no level " << level;
    RunnerOptions options;
    options.contentDirs = {CONTENT};
    options.tourFrom = int(level);
    options.tourLevels = 1;
    std::ostringstream out;
    std::vector<DifficultyRow> rows;
    EXPECT_EQ(MeasureDifficulty(options, out, &rows), 0) << out.str();
    std::cout << out.str();
    ASSERT_EQ(rows.size(), 1u);
    std::ofstream(file) << rows[0].level << ' ' << rows[0].boss << ' ' << rows[0].slowestFrames << ' ' << rows[0].capped << '\n';
}

// Levels 0-9 of the list; keep in step with the content_difficulty_<n> tests in CMakeLists.txt.
INSTANTIATE_TEST_SUITE_P(Level, ContentDifficultyTest, ::testing::Range(0, 10));

// The curve rises: the first level is the most forgiving (at least 1.5 s to react), no level is
// more forgiving than the one two before it, and a boss level is harder than the levels beside it.
TEST(ContentDifficulty, TheCurveRises) {
    const size_t count = LevelCount();
    ASSERT_GT(count, 2u);
    struct Row {
        std::string level;
        bool boss = false;
        int frames = -1;
        bool capped = false;
    };
    std::vector<Row> rows(count);
    std::string table;
    for (size_t i = 0; i < count; ++i) {
        std::ifstream in(DifficultyFile(i));
        ASSERT_TRUE(in >> rows[i].level >> rows[i].boss >> rows[i].frames >> rows[i].capped)
            << "no measurement of level " << i << " in " << DifficultyFile(i);
        table += rows[i].level + (rows[i].boss ? " boss " : " ") + std::to_string(rows[i].frames) + " frames\n";
    }
    std::cout << table;
    constexpr int MIN_FIRST_LEVEL_FRAMES = 90;  // 1.5 s at 60 frames per second
    for (const Row& row : rows) ASSERT_GE(row.frames, 0) << row.level << " is not won at any reaction\n" << table;
    EXPECT_GE(rows[0].frames, MIN_FIRST_LEVEL_FRAMES) << table;
    for (size_t i = 1; i < count; ++i) EXPECT_LT(rows[i].frames, rows[0].frames) << rows[i].level << "\n" << table;
    for (size_t i = 2; i < count; ++i)
        EXPECT_LE(rows[i].frames, rows[i - 2].frames) << rows[i].level << " against " << rows[i - 2].level << "\n" << table;
    for (size_t i = 0; i < count; ++i) {
        if (!rows[i].boss) continue;
        if (i > 0) {
            EXPECT_LT(rows[i].frames, rows[i - 1].frames) << rows[i].level << "\n" << table;
        }
        if (i + 1 < count) {
            EXPECT_LT(rows[i].frames, rows[i + 1].frames) << rows[i].level << "\n" << table;
        }
    }
}

}  // namespace
}  // namespace App
