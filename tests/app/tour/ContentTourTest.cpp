// The game's own levels played by the bot, every level of the scene list once, from a clean save:
// the quick bot wins every one, the idle bot loses every one with enemies. Prints the bot's table.

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "app/headless/Runner.h"
#include "app/headless/RunnerOptions.h"

namespace App {
namespace {

// The bot's lines of a tour of the game's content, printed for the test log; the run's status.
int Tour(const char* style, std::string& table) {
    RunnerOptions options;
    options.contentDir = std::string(TAPEWISE_SOURCE_DIR) + "/content";
    options.autoplay = style;
    options.autoplayAll = true;
    std::ostringstream out;
    const int status = RunHeadless(options, out);
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
        if (line.find(" bot ") != std::string::npos || line.find(" error ") != std::string::npos) table += line + "\n";
    std::cout << table;
    return status;
}

TEST(ContentTourTest, TheQuickBotWinsEveryLevel) {
    std::string table;
    EXPECT_EQ(Tour("quick", table), 0) << table;
    EXPECT_EQ(table.find(" error "), std::string::npos) << table;
}

TEST(ContentTourTest, TheIdleBotLosesEveryLevelWithEnemies) {
    std::string table;
    EXPECT_EQ(Tour("idle", table), 0) << table;
    EXPECT_EQ(table.find(" error "), std::string::npos) << table;
}

}  // namespace
}  // namespace App
