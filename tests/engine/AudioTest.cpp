#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Runtime.h"

namespace Engine::Testing {
namespace {

// Clips of 6 frames (0.1 s at 60 frames per second) and 60 frames.
const int16_t SILENCE[22050] = {};
const AudioClip CLIPS[] = {
    {"short", 22050, SILENCE, 2205},
    {"long", 22050, SILENCE, 22050},
};

struct AudioTest : ::testing::Test {
    RecordingAudio recorder;
    Runtime runtime;
    AudioSystem& audio = runtime.GetSystem<AudioSystem>();
    AudioTest() {
        audio.SetBackend(&recorder);
        audio.SetClips(CLIPS, 2);
        runtime.Frame();
    }
    std::vector<std::string> Played() const {
        std::vector<std::string> names;
        for (const auto& play : recorder) names.push_back(std::string(play.clip) + "@" + std::to_string(play.voice));
        return names;
    }
};

TEST_F(AudioTest, APlayWithNoFreeVoiceTakesTheOldestOneShotAndNeverALoop) {
    const uint32_t longClip = audio.FindClip("long");
    const SoundHandle loop = audio.Play(longClip, {.loop = true});
    std::vector<SoundHandle> shots;
    for (int i = 1; i < AudioSystem::VOICE_COUNT; ++i) shots.push_back(audio.Play(longClip));
    EXPECT_EQ(audio.BusyVoices(), AudioSystem::VOICE_COUNT);

    // Voice 0 loops, so the oldest one-shot (voice 1) is taken, then the next oldest (voice 2).
    const SoundHandle first = audio.Play(longClip, {.volume = 0.5f, .pitch = 2});
    const SoundHandle second = audio.Play(longClip);
    EXPECT_EQ(first.voice, 1);
    EXPECT_EQ(second.voice, 2);
    EXPECT_FALSE(audio.IsPlaying(shots[0]));
    EXPECT_FALSE(audio.IsPlaying(shots[1]));
    EXPECT_TRUE(audio.IsPlaying(shots[2]));
    EXPECT_TRUE(audio.IsPlaying(loop));
    // A handle whose voice was taken stops nothing.
    audio.Stop(shots[0]);
    EXPECT_TRUE(audio.IsPlaying(first));
    ASSERT_EQ(recorder.Count(), AudioSystem::VOICE_COUNT + 2);
    const RecordingAudio::Played& played = recorder.begin()[AudioSystem::VOICE_COUNT];
    EXPECT_EQ(played.voice, 1);
    EXPECT_EQ(played.gain, 0.5f);
    EXPECT_EQ(played.pitch, 2.0f);
    EXPECT_TRUE(recorder.begin()[0].loop);

    // With every voice looping a play is dropped and counted.
    audio.StopAll();
    for (int i = 0; i < AudioSystem::VOICE_COUNT; ++i) audio.Play(longClip, {.loop = true});
    EXPECT_FALSE(audio.Play(longClip).IsValid());
    EXPECT_EQ(audio.DroppedPlays(), 1u);
}

TEST_F(AudioTest, AOneShotFreesItsVoiceWhenItHasPlayedOutAtItsPitch) {
    const uint32_t shortClip = audio.FindClip("short");
    const SoundHandle normal = audio.Play(shortClip);
    const SoundHandle slow = audio.Play(shortClip, {.pitch = 0.5f});
    const SoundHandle loop = audio.Play(shortClip, {.loop = true});
    EXPECT_EQ(Played(), (std::vector<std::string>{"short@0", "short@1", "short@2"}));
    for (int i = 0; i < 6; ++i) runtime.Frame();
    // The frame that ends after 0.1 s frees the first; the slow one lasts 0.2 s.
    runtime.Frame();
    EXPECT_FALSE(audio.IsPlaying(normal));
    EXPECT_TRUE(audio.IsPlaying(slow));
    for (int i = 0; i < 6; ++i) runtime.Frame();
    EXPECT_FALSE(audio.IsPlaying(slow));
    EXPECT_TRUE(audio.IsPlaying(loop));
    // The next play takes the lowest free voice; the recorder holds only this frame's plays.
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(audio.Play(shortClip).voice, 0);
    EXPECT_EQ(Played(), (std::vector<std::string>{"short@0"}));
}

// A back end that logs the calls that hold and release voices.
struct PausingAudio final : IAudio {
    std::string calls;
    void LoadClips(const AudioClip*, uint32_t) override {}
    void Play(int voice, uint32_t, float, float, bool) override { calls += "play" + std::to_string(voice) + " "; }
    void Stop(int voice) override { calls += "stop" + std::to_string(voice) + " "; }
    void Pause(int voice) override { calls += "pause" + std::to_string(voice) + " "; }
    void Resume(int voice) override { calls += "resume" + std::to_string(voice) + " "; }
    void SetMasterGain(float) override {}
};

TEST_F(AudioTest, PausingHoldsThePlayingVoicesAndTheirTimeButNotNewPlays) {
    PausingAudio backend;
    audio.SetBackend(&backend);
    const SoundHandle held = audio.Play(audio.FindClip("short"));
    runtime.Frame();
    audio.SetPaused(true);
    // A click while paused plays at once and plays out; the held voice keeps its 0.1 s.
    const SoundHandle click = audio.Play(audio.FindClip("short"));
    for (int i = 0; i < 30; ++i) runtime.Frame();
    EXPECT_TRUE(audio.IsPlaying(held));
    EXPECT_FALSE(audio.IsPlaying(click));
    // One frame of its 6 had played: 5 are left.
    audio.SetPaused(false);
    for (int i = 0; i < 4; ++i) runtime.Frame();
    EXPECT_TRUE(audio.IsPlaying(held));
    for (int i = 0; i < 2; ++i) runtime.Frame();
    EXPECT_FALSE(audio.IsPlaying(held));
    EXPECT_EQ(backend.calls, "play0 pause0 play1 resume0 ");
    audio.SetBackend(&recorder);
}

TEST_F(AudioTest, MuteStopsEveryVoiceAndDropsPlaysUntilUnmuted) {
    const uint32_t longClip = audio.FindClip("long");
    const SoundHandle loop = audio.Play(longClip, {.loop = true});
    audio.SetMasterVolume(0.5f);
    EXPECT_EQ(recorder.MasterGain(), 0.5f);

    audio.SetMuted(true);
    EXPECT_FALSE(audio.IsPlaying(loop));
    EXPECT_EQ(recorder.MasterGain(), 0.0f);
    runtime.Frame();
    EXPECT_FALSE(audio.Play(longClip).IsValid());
    EXPECT_EQ(recorder.Count(), 0);
    EXPECT_EQ(audio.BusyVoices(), 0);

    audio.SetMuted(false);
    EXPECT_EQ(recorder.MasterGain(), 0.5f);
    EXPECT_TRUE(audio.Play(longClip).IsValid());
    EXPECT_EQ(recorder.Count(), 1);
}

TEST_F(AudioTest, UnknownClipsAndTooManyPlaysInAFrameAreHandledQuietly) {
    EXPECT_EQ(audio.FindClip("missing"), AudioSystem::NO_CLIP);
    EXPECT_FALSE(audio.Play(AudioSystem::NO_CLIP).IsValid());
    for (int i = 0; i < RecordingAudio::CAPACITY + 5; ++i) audio.Play(audio.FindClip("short"));
    EXPECT_EQ(recorder.Count(), RecordingAudio::CAPACITY);
    EXPECT_EQ(recorder.Overflow(), 5);
}

}  // namespace
}  // namespace Engine::Testing
