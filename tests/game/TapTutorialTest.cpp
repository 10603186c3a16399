// The first level's tutorial, on the fixture level (the first of its scene list) through the
// headless runner with a preferences file: the first run points the glove at a zone once the player
// can tap, a tap that is not taken leaves it showing, the first taken tap ends it and keeps that in
// the preferences; the second run shows nothing and keeps the preferences. Other levels never show it.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tests/game/fixtures/feedback/FeedbackContent.h"

namespace Testing {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct TapTutorialTest : ::testing::Test {
    std::string prefs = ::testing::TempDir() + "tutorial-prefs.txt";
    void SetUp() override {
        std::remove(prefs.c_str());
        std::remove((prefs + ".bak").c_str());
    }
};

TEST_F(TapTutorialTest, ShowsUntilTheFirstTakenTapAndNeverAgain) {
    const std::string folder = FeedbackContent::Folder("tapewise_tutorial", false);
    // A tap beside the enemy (not taken), then one on its hands (taken).
    const std::string script = "55 began 60 1700\n56 ended 60 1700\n"
                               "65 began @EnemyArea1/Enemy1/hips/spine/HandsZone\n66 ended @EnemyArea1/Enemy1/hips/spine/HandsZone\n";
    const std::string glove = "GameScreens/InGameScreen/Tutorial/Glove";
    const std::string first = FeedbackContent::Run(folder, script, 120, true, prefs, {glove});
    EXPECT_EQ(FeedbackContent::Lines(first, " feedback tutorial"),
              "trace feedback tutorial EnemyArea1/Enemy1/hips/spine/HandsZone\n"
              "trace feedback tutorial-done\n");
    EXPECT_NE(first.find(" trace created GameScreens/InGameScreen/Tutorial/TapToWrap\n"), std::string::npos);
    // It showed before the tap that was not taken, and ended with the taken one only.
    const size_t pointed = first.find(" trace feedback tutorial EnemyArea1");
    const size_t missed = first.find("55 trace feedback refused nothing-wrappable\n");
    ASSERT_NE(missed, std::string::npos);
    EXPECT_LT(pointed, missed);
    EXPECT_NE(first.find("65 trace feedback tutorial-done\n"), std::string::npos);
    EXPECT_NE(ReadFile(prefs).find("i TutorialTapToWrap 1\n"), std::string::npos) << ReadFile(prefs);

    // The glove's fingertip rests beside the zone, below and to the right of its middle, so the
    // glove leaves the zone clear (the tap at 65 marks the zone's middle).
    float zoneX = 0, zoneY = 0, tipX = 0, tipY = 0;
    ASSERT_EQ(std::sscanf(first.c_str() + first.find("65 trace feedback mark ("), "65 trace feedback mark (%f, %f)", &zoneX, &zoneY), 2);
    const size_t lastPlace = first.rfind(" trace watch " + glove + " (", first.find("65 trace feedback mark ("));
    ASSERT_NE(lastPlace, std::string::npos);
    ASSERT_EQ(std::sscanf(first.c_str() + lastPlace, (" trace watch " + glove + " (%f, %f").c_str(), &tipX, &tipY), 2);
    EXPECT_GT(tipX, zoneX + 20);
    EXPECT_LT(tipY, zoneY - 30);

    const std::string second = FeedbackContent::Run(folder, script, 120, true, prefs);
    EXPECT_EQ(FeedbackContent::Lines(second, " feedback tutorial"), "");
    const std::string kept = ReadFile(prefs);
    EXPECT_NE(kept.find("i TutorialTapToWrap 1\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("i NextSceneName 0\n"), std::string::npos) << kept;
}

TEST_F(TapTutorialTest, OtherLevelsNeverShowIt) {
    App::RunnerOptions options;
    options.contentDirs = {std::string(TAPEWISE_SOURCE_DIR) + "/content"};
    options.frames = 900;
    options.tourFrom = 1;  // the save points at the second level of the game's list
    options.trace = true;
    options.autoplay = "quick";
    std::ostringstream out;
    App::RunHeadless(options, out);
    EXPECT_NE(out.str().find("trace feedback accepted"), std::string::npos);
    EXPECT_EQ(out.str().find("feedback tutorial"), std::string::npos);
}

}  // namespace
}  // namespace Testing
