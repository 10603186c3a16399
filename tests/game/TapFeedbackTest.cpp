// Every tap answered: a two-area level played by a touch script through the headless runner, with
// a tap of each kind (walking, nothing there, out of reach, taken, hands out, finished zone); the
// trace names each answer. The same run without the presentation additions raises the same events
// and logs the same lines in the same frames.

#include <gtest/gtest.h>

#include "tests/game/fixtures/feedback/FeedbackContent.h"

namespace Testing {
namespace {

// A tap: the finger down in one frame and up in the next, at an object or a pixel.
std::string Tap(int frame, const std::string& at) {
    return std::to_string(frame) + " began " + at + "\n" + std::to_string(frame + 1) + " ended " + at + "\n";
}

const std::string ENEMY1 = "@EnemyArea1/Enemy1/hips/spine/";
const std::string ENEMY2 = "@EnemyArea2/Enemy2/hips/spine/";

// Frame, where, and the answer the trace gives.
struct TapCase {
    int frame;
    std::string at;
    std::string answer;
};

const TapCase CASES[] = {
    {20, ENEMY1 + "HandsZone", "feedback refused walking"},
    {55, "60 1700", "feedback refused nothing-wrappable"},
    {60, ENEMY2 + "HandsZone", "feedback refused out-of-reach"},
    {65, ENEMY1 + "HandsZone", "feedback accepted EnemyArea1/Enemy1/hips/spine/HandsZone"},
    {70, ENEMY1 + "head/HeadZone", "feedback refused hands-busy"},
    {140, ENEMY1 + "HandsZone", "feedback refused finished"},
    {150, "@EnemyArea1/Enemy1/hips/LegsZone", "feedback accepted EnemyArea1/Enemy1/hips/LegsZone"},
    {300, ENEMY2 + "head/HeadZone", "feedback refused walking"},
    {660, ENEMY2 + "HandsZone", "feedback accepted EnemyArea2/Enemy2/hips/spine/HandsZone"},
    {740, "@EnemyArea2/Enemy2/hips/LegsZone", "feedback accepted EnemyArea2/Enemy2/hips/LegsZone"},
};

std::string Script() {
    std::string script;
    for (const TapCase& c : CASES) script += Tap(c.frame, c.at);
    return script;
}

TEST(TapFeedbackTest, EachTapIsAnsweredInItsFrameWithWhatBecameOfIt) {
    const std::string log = FeedbackContent::Run(FeedbackContent::Folder("tapewise_feedback", false), Script(), 850, true);
    for (const TapCase& c : CASES) {
        const std::string line = std::to_string(c.frame) + " trace " + c.answer + "\n";
        EXPECT_NE(log.find(line), std::string::npos) << "no \"" << line << "\" in\n" << FeedbackContent::Lines(log, " feedback ");
    }
    // One mark per tap; the taken zones' wraps land and finish them, and the enemy falls.
    std::istringstream in(log);
    int marks = 0;
    for (std::string line; std::getline(in, line);) marks += line.find(" trace feedback mark (") != std::string::npos;
    EXPECT_EQ(marks, int(std::size(CASES)));
    EXPECT_EQ(FeedbackContent::Lines(log, " feedback finished") + FeedbackContent::Lines(log, " feedback defeated"),
              "trace feedback finished EnemyArea1/Enemy1/hips/spine/HandsZone\n"
              "trace feedback finished EnemyArea1/Enemy1/hips/LegsZone\n"
              "trace feedback finished EnemyArea2/Enemy2/hips/spine/HandsZone\n"
              "trace feedback finished EnemyArea2/Enemy2/hips/LegsZone\n"
              "trace feedback defeated EnemyArea1/Enemy1\n"
              "trace feedback defeated EnemyArea2/Enemy2\n");
}

TEST(TapFeedbackTest, TheGameRaisesAndLogsTheSameWithoutThePresentation) {
    const std::string script = Script();
    const std::string with = FeedbackContent::Run(FeedbackContent::Folder("tapewise_feedback", false), script, 1000, false);
    const std::string without = FeedbackContent::Run(FeedbackContent::Folder("tapewise_feedback_bare", true), script, 1000, false);
    EXPECT_NE(with.find("event GameCompletedEvent"), std::string::npos);
    EXPECT_EQ(with, without);
}

// The runner's restless tapper (a tap at the next zone on screen every quarter second, whatever the
// game is doing) ends with a count of what the feedback answered.
TEST(TapFeedbackTest, TheTappersReportCountsTheAnswers) {
    App::RunnerOptions options;
    options.contentDirs = FeedbackContent::Layers(FeedbackContent::Folder("tapewise_feedback", false));
    options.frames = 1100;
    options.tapperEvery = 15;
    options.trace = true;
    std::ostringstream out;
    EXPECT_EQ(App::RunHeadless(options, out), 0);
    const std::string log = out.str();
    auto count = [&](const std::string& fragment) {
        int n = 0;
        for (size_t at = log.find(fragment); at != std::string::npos; at = log.find(fragment, at + 1)) ++n;
        return n;
    };
    const int taken = count(" trace feedback accepted "), walking = count(" trace feedback refused walking\n"),
              busy = count(" trace feedback refused hands-busy\n");
    ASSERT_GT(taken, 0);
    ASSERT_GT(walking, 0);
    ASSERT_GT(busy, 0);
    EXPECT_EQ(count(" trace feedback refused "), walking + busy);
    const int taps = count(" trace feedback mark (");
    char share[16];
    std::snprintf(share, sizeof share, "%.1f", 100.0 * (walking + busy) / (taken + walking + busy));
    const std::string report = "1100 tapper: " + std::to_string(taps) + " taps, " + std::to_string(taken) + " taken, " +
                               std::to_string(walking + busy) + " refused (" + share + " %): hands-busy " +
                               std::to_string(busy) + ", walking " + std::to_string(walking) + "\n";
    EXPECT_NE(log.find(report), std::string::npos) << report << log.substr(log.rfind('\n', log.size() - 2));
}

}  // namespace
}  // namespace Testing
