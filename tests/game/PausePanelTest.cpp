// The pause panel: while it is open the world holds still (positions, routines, tweens, animators,
// the camera) and afterwards the level plays on exactly as if the pause had been a moment; the
// sound and vibration switches are saved, hold from the first frame of the next start, and keep
// impulses from the device.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/common/GameHost.h"
#include "engine/audio/AudioSystem.h"
#include "engine/device/Haptics.h"
#include "engine/device/Platform.h"
#include "tests/game/fixtures/HeadlessRun.h"

namespace Testing {
namespace {

// A tap on Enemy1's hands at 197 (the hands are still out at 220), the pause button at 220.
constexpr const char* WRAP_THEN_PAUSE =
    "197 began 348 1213\n198 ended 348 1213\n"
    "220 began @PauseButton\n221 ended @PauseButton\n";
// The click opens the panel in frame 221; the first paused frame is 222.
constexpr int FIRST_PAUSED = 222;

App::RunnerOptions Level01(uint64_t frames) {
    App::RunnerOptions options = TracedLevel(1, frames);
    for (const char* object : {"Player", "Enemy1", "Enemy2", "HandL", "HandR", "PlayerCamera"}) options.watch.push_back(object);
    return options;
}

std::string Resume(int frame) {
    return std::to_string(frame) + " began @ResumeButton\n" + std::to_string(frame + 1) + " ended @ResumeButton\n";
}

// The log's lines from frame `from` on, each frame number less shift.
std::string From(const std::string& log, int from, int shift) {
    std::istringstream in(log);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        const int frame = std::atoi(line.c_str());
        if (frame >= from && line.find(' ') != std::string::npos) out += std::to_string(frame - shift) + line.substr(line.find(' ')) + "\n";
    }
    return out;
}

TEST(PausePanelTest, TenSecondsPausedHoldTheWorldAndTheLevelPlaysOnExactly) {
    const int longResume = FIRST_PAUSED + 600;  // 10 s of frames paused
    const int shortResume = FIRST_PAUSED + 1;
    const std::string paused = RunHeadless(Level01(2000), std::string(WRAP_THEN_PAUSE) + Resume(longResume), "pause-long.txt");
    const std::string brief = RunHeadless(Level01(2000 - 599), std::string(WRAP_THEN_PAUSE) + Resume(shortResume), "pause-short.txt");
    ASSERT_NE(paused.find("221 trace activated GameScreens/InGameScreen/Pause/PausePanel\n"), std::string::npos);
    ASSERT_NE(paused.find("event PlayerStartWrap"), std::string::npos) << "the hands are out when the pause comes";

    // While paused only the panel itself may change, and its buttons click.
    std::istringstream in(From(paused, FIRST_PAUSED, 0));
    for (std::string line; std::getline(in, line);) {
        const int frame = std::atoi(line.c_str());
        if (frame > longResume + 1) break;
        EXPECT_TRUE(line.find("/Pause/") != std::string::npos || line.find(" trace sound click") != std::string::npos ||
                    line.find(" log pause: the game plays on") != std::string::npos)
            << "the world moved while paused: " << line;
    }
    // Afterwards, frame for frame the same as the short pause: walking, the wrap's routines and
    // tweens, the enemies' timers, the camera, the outcome.
    const std::string after = From(paused, longResume + 2, longResume - shortResume);
    EXPECT_EQ(after, From(brief, shortResume + 2, 0));
    EXPECT_NE(after.find("event PlayerStopWrap"), std::string::npos) << "the wrap ends after the pause";
    EXPECT_NE(after.find("event GameLoseEvent"), std::string::npos) << "the thugs come on and catch the player";
}

// The pause button's tap is the button's alone: during the opening shot it neither skips the shot
// nor gets a refused tap's cross and tick; the shot resumes where it was and ends 30 frames late.
TEST(PausePanelTest, TheButtonsTapIsNoSkipAndNoRefusedTap) {
    const std::string log = RunHeadless(Level01(200), "30 began @PauseButton\n31 ended @PauseButton\n" + Resume(60), "pause-shot.txt");
    ASSERT_NE(log.find("31 log pause: the panel is open and the game holds\n"), std::string::npos);
    EXPECT_EQ(Lines(log, {" event EndCadSceneEvent", " trace feedback ", " trace sound tick"}), "140 event EndCadSceneEvent\n");
}

TEST(PausePanelTest, SwitchesAreSavedHoldFromTheNextStartAndSilenceTheDevice) {
    const std::string prefs = ::testing::TempDir() + "pause-switches-prefs.txt";
    // The store falls back on its backup when the file is missing: a fresh start has neither.
    for (const char* suffix : {"", ".bak"}) std::remove((prefs + suffix).c_str());
    App::RunnerOptions first = Level01(260);
    first.prefsFile = prefs;
    const std::string switched = RunHeadless(first,
                                             "120 began @PauseButton\n121 ended @PauseButton\n"
                                             "130 began @SoundSwitch\n131 ended @SoundSwitch\n"
                                             "140 began @VibrationSwitch\n141 ended @VibrationSwitch\n" +
                                                 Resume(150),
                                             "switches.txt");
    EXPECT_EQ(Lines(switched, {"/State \""}), "131 trace text GameScreens/InGameScreen/Pause/PausePanel/Card/SoundSwitch/State \"OFF\"\n"
                                              "141 trace text GameScreens/InGameScreen/Pause/PausePanel/Card/VibrationSwitch/State \"OFF\"\n");
    std::ifstream file(prefs);
    const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("i SoundOn 0\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("i VibrationOn 0\n"), std::string::npos) << saved;

    // The next start: the game still asks for buzzes and sounds, none reaches the device.
    EXPECT_NE(switched.find(" trace sound "), std::string::npos) << "the first run, sound on, is heard";
    App::RunnerOptions next = Level01(1500);
    next.prefsFile = prefs;
    next.autoplay = "quick";
    next.untilLog = "Return next Level";
    const std::string played = RunHeadless(next);
    EXPECT_NE(played.find(" event PlayVibroEvent "), std::string::npos);
    EXPECT_EQ(Lines(played, {" trace haptic ", " trace sound "}), "");

    // Before the first frame of a start, the audio and haptics systems are muted as saved.
    for (int on : {0, 1}) {
        Engine::MemoryPreferencesBackend backend({{"SoundOn", on}, {"VibrationOn", on}});
        App::GameHostSettings settings;
        settings.content = Engine::ContentFolders({std::string(TAPEWISE_SOURCE_DIR) + "/content"});
        Engine::PlatformServices services;
        services.preferences = &backend;
        App::GameHost host(settings, services);
        EXPECT_EQ(host.GetRuntime().GetSystem<Engine::AudioSystem>().IsMuted(), on == 0);
        EXPECT_EQ(host.GetRuntime().GetSystem<Engine::HapticsSystem>().Muted(), on == 0);
    }
}

}  // namespace
}  // namespace Testing
