// The game's own levels played by the bot from the boot scene: the quick bot wins every level of
// the scene list and its continue opens the next one (the last the first); the idle bot, touring
// the whole list in one run from a clean save, loses every level with enemies. Each prints the
// bot's table. The quick levels are split over a few shards that CTest runs side by side; each
// level starts from a save that names it, as after winning the one before.

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>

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
    Engine::ContentSceneSource content(CONTENT);
    auto list = std::dynamic_pointer_cast<Services::Data::Scenes::ScenesDataConfig>(content.LoadAsset("ScenesDataConfig"));
    return list ? list->Scenes().size() : 0;
}

// The bot's lines (and any error) of a tour, printed for the test log; the run's status.
int Tour(const char* style, int from, uint64_t levels, std::string& table) {
    RunnerOptions options;
    options.contentDir = CONTENT;
    options.autoplay = style;
    options.autoplayAll = true;
    options.tourFrom = from;
    options.tourLevels = levels;
    std::ostringstream out;
    const int status = RunHeadless(options, out);
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
        if (line.find(" bot ") != std::string::npos || line.find(" error ") != std::string::npos) table += line + "\n";
    std::cout << table;
    return status;
}

struct ContentTourTest : ::testing::TestWithParam<int> {};

TEST_P(ContentTourTest, TheQuickBotWinsItsLevelsAndContinuesToTheNext) {
    const size_t count = LevelCount();
    ASSERT_GT(count, 0u) << "no scene list in " << CONTENT;
    for (size_t level = size_t(GetParam()); level < count; level += SHARDS) {
        std::string table;
        EXPECT_EQ(Tour("quick", int(level), 1, table), 0) << table;
        EXPECT_EQ(table.find(" error "), std::string::npos) << table;
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, ContentTourTest, ::testing::Range(0, SHARDS));

TEST(ContentTour, TheIdleBotLosesEveryLevelWithEnemies) {
    std::string table;
    EXPECT_EQ(Tour("idle", -1, 0, table), 0) << table;
    EXPECT_EQ(table.find(" error "), std::string::npos) << table;
}

}  // namespace
}  // namespace App
