// The buzz the player feels, over whole plays of Level01 by the bot: one PlayVibroEvent in every
// frame in which the attack took a tap (light), a zone was finished (medium), an enemy fell
// (heavy), the level was won (medium) or lost (heavy), the strongest of that frame's; each reaches
// the device in its frame, and no other frame buzzes.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "tests/game/fixtures/HeadlessRun.h"

namespace Testing {
namespace {

struct FrameBuzz {
    int expected = -1;  // the strongest type the frame's events call for; -1: none
    std::string raised;  // "Type=N" of each PlayVibroEvent
    std::string felt;    // impulse name of each haptic play
};

// What each frame of the log called for, raised and played.
std::map<int, FrameBuzz> Buzzes(const std::string& log) {
    static const std::pair<const char*, int> CAUSES[] = {
        {" trace feedback accepted ", 1}, {" trace feedback finished ", 2}, {" trace feedback defeated ", 3},
        {" event GameCompletedEvent", 2}, {" event GameLoseEvent", 3},
    };
    std::map<int, FrameBuzz> frames;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        const int frame = std::atoi(line.c_str());
        for (const auto& [cause, type] : CAUSES)
            if (line.find(cause) != std::string::npos) frames[frame].expected = std::max(frames[frame].expected, type);
        if (const size_t at = line.find(" event PlayVibroEvent "); at != std::string::npos)
            frames[frame].raised += line.substr(at + 22) + " ";
        if (const size_t at = line.find(" trace haptic "); at != std::string::npos) frames[frame].felt += line.substr(at + 14) + " ";
    }
    return frames;
}

std::string Play(const char* bot, uint64_t frames, const char* untilLog) {
    App::RunnerOptions options = TracedLevel(1, frames);
    options.autoplay = bot;
    options.untilLog = untilLog;
    return RunHeadless(options);
}

TEST(GameVibrationTest, EachBuzzFallsInTheFrameOfItsCauseAndReachesTheDevice) {
    static const char* const IMPULSES[] = {"Selection", "Light", "Medium", "Heavy"};
    struct Case {
        const char* bot;
        uint64_t frames;
        const char* untilLog;
        const char* outcome;  // the event that must buzz heavy or medium
    };
    // Won by the quick bot, up to the save of the next level; lost by the idle one before its restart.
    for (const Case& c : {Case{"quick", 3000, "Return next Level", " event GameCompletedEvent"},
                          Case{"idle", 1500, "", " event GameLoseEvent"}}) {
        SCOPED_TRACE(c.bot);
        const std::string log = Play(c.bot, c.frames, c.untilLog);
        ASSERT_NE(log.find(c.outcome), std::string::npos) << Lines(log, {" event Game"});
        std::map<int, int> buzzesOfType;
        for (const auto& [frame, buzz] : Buzzes(log)) {
            if (buzz.expected < 0) {
                EXPECT_EQ(buzz.raised + buzz.felt, "") << "frame " << frame << " buzzes with nothing to answer";
                continue;
            }
            EXPECT_EQ(buzz.raised, "Type=" + std::to_string(buzz.expected) + " ") << "frame " << frame;
            EXPECT_EQ(buzz.felt, std::string(IMPULSES[buzz.expected]) + " ") << "frame " << frame;
            ++buzzesOfType[buzz.expected];
        }
        // Not a run that never buzzed: the win has light, medium and heavy buzzes, the lose one heavy.
        if (std::string(c.bot) == "quick") {
            EXPECT_GT(buzzesOfType[1], 0);
            EXPECT_GT(buzzesOfType[2], 0);
            EXPECT_EQ(buzzesOfType[3], 5) << "one for each of Level01's thugs";
        } else {
            EXPECT_EQ(buzzesOfType[3], 1) << "the lose";
        }
    }
}

}  // namespace
}  // namespace Testing
