// The game's sounds in the frames of what they answer: Level01 played by the quick bot, with one
// tap of our own while the player walks to the second area, on to the win, the coins and the Continue button.

#include <gtest/gtest.h>

#include <set>

#include "game/presentation/GameSoundBank.h"
#include "tests/game/fixtures/HeadlessRun.h"

namespace Testing {
namespace {

// The frames of the log's lines that contain fragment.
std::set<int> FramesOf(const std::string& log, const std::string& fragment) {
    std::set<int> frames;
    std::istringstream in(Lines(log, {fragment}));
    for (std::string line; std::getline(in, line);) frames.insert(std::stoi(line));
    return frames;
}

TEST(GameSoundsTest, EachSoundPlaysInTheFrameOfWhatItAnswers) {
    App::RunnerOptions options = TracedLevel(1, 1500);
    options.autoplay = "quick";
    const std::string log = RunHeadless(options, "600 began 540 900\n601 ended 540 900\n", "sounds-touches.txt");

    // What happens, and the sound that answers it.
    struct Case {
        std::vector<std::string> moments;
        const char* sound;
    };
    const Case CASES[] = {
        {{" event PlayerStartWrap"}, " trace sound glove-out"},
        {{" event PlayerStartWrap"}, " trace sound tape loop"},
        {{" event PlayerStopWrap"}, " trace sound glove-back"},
        {{" trace feedback refused"}, " trace sound tick"},
        {{" trace feedback finished"}, " trace sound zone-done"},
        {{" trace feedback defeated"}, " trace sound enemy-fall"},
        {{" event GameCompletedEvent"}, " trace sound win"},
        // The bystanders cheer on as their area is activated, and clap at the win.
        {{" SetTrigger Cheer", " event GameCompletedEvent"}, " trace sound cheer"},
        {{" event PressContinueEvent"}, " trace sound click"},
    };
    for (const Case& c : CASES) {
        std::set<int> expected;
        for (const std::string& moment : c.moments) {
            const std::set<int> frames = FramesOf(log, moment);
            EXPECT_FALSE(frames.empty()) << "nothing matched \"" << moment << "\"";
            expected.insert(frames.begin(), frames.end());
        }
        EXPECT_EQ(FramesOf(log, c.sound), expected) << c.sound;
    }

    // Every coin pings in the frame the counter takes it (hides it, after the last was made), each
    // higher than the one before.
    const std::string COIN = "GameScreens/WinScreen/MoneyView/MoneyEmiter/Coin";
    std::istringstream lines(log);
    int lastMade = 0;
    std::multiset<int> landed, pinged;
    std::vector<float> pitches;
    for (std::string line; std::getline(lines, line);) {
        const int frame = std::atoi(line.c_str());
        if (line.find(" trace created " + COIN) != std::string::npos) lastMade = frame;
        if (line.size() > COIN.size() && line.compare(line.size() - COIN.size(), COIN.size(), COIN) == 0 &&
            line.find(" trace deactivated ") != std::string::npos && frame > lastMade)
            landed.insert(frame);
        if (const size_t at = line.find(" trace sound coin"); at != std::string::npos) {
            pinged.insert(frame);
            const size_t pitch = line.find(" pitch ");
            pitches.push_back(pitch == std::string::npos ? 1.0f : std::stof(line.substr(pitch + 7)));
        }
    }
    EXPECT_EQ(pinged, landed);
    ASSERT_GE(pitches.size(), 2u);
    for (size_t i = 1; i < pitches.size(); ++i) EXPECT_GT(pitches[i], pitches[i - 1]) << "coin " << i;
}

// The synthesiser writes the same clips natively and under Node: both test programs (this one runs
// in both builds) find the digest below. After a deliberate change of GameSounds.txt, listen to
// the clips (soundbake --listen) and write the new digest here.
TEST(GameSoundsTest, TheBakedClipsAreTheSameOnEveryBuild) {
    const Engine::ClipBank& bank = Presentation::GameSoundBank();
    uint64_t digest = 14695981039346656037ull;  // FNV-1a over names, rates and samples
    auto mix = [&digest](uint8_t byte) { digest = (digest ^ byte) * 1099511628211ull; };
    for (uint32_t c = 0; c < bank.Count(); ++c) {
        const Engine::AudioClip& clip = bank.Clips()[c];
        for (char ch : clip.name) mix(uint8_t(ch));
        for (int shift = 0; shift < 32; shift += 8) mix(uint8_t(clip.sampleRate >> shift));
        for (uint32_t i = 0; i < clip.sampleCount; ++i) mix(uint8_t(clip.samples[i])), mix(uint8_t(uint16_t(clip.samples[i]) >> 8));
    }
    EXPECT_EQ(bank.Count(), 12u);
    EXPECT_EQ(digest, 13945003516147439861ull) << "the baked clips changed";
}

}  // namespace
}  // namespace Testing
