// The desktop's sound output, through openal-soft's file-writing back end: a clip played on it
// comes out as real samples at its pitch, the master gain silences it, and a machine with no
// device says why.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/platform/openal/OpenAlAudio.h"

namespace Engine::Testing {
namespace {

constexpr int RATE = 22050;

// A second of a 441 Hz sine wave at half scale.
std::vector<int16_t> Sine() {
    std::vector<int16_t> samples(RATE);
    for (int i = 0; i < RATE; ++i) samples[size_t(i)] = int16_t(16000 * std::sin(2 * 3.14159265358979 * 441 * i / RATE));
    return samples;
}

// Points openal-soft at its wave writer, mono 16-bit at the clip's rate, writing file.
void UseWaveWriter(const std::string& file) {
    const std::string conf = ::testing::TempDir() + "alsoft.conf";
    std::ofstream(conf, std::ios::trunc) << "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\nfrequency = "
                                         << RATE << "\n[wave]\nfile = " << file << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    unsetenv("ALSOFT_DRIVERS");
}

// The 16-bit mono samples of a WAV file openal-soft wrote (its data chunk).
std::vector<int16_t> ReadWave(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t data = bytes.find("data");
    EXPECT_NE(data, std::string::npos) << file << " holds no data chunk";
    if (data == std::string::npos) return {};
    std::vector<int16_t> samples((bytes.size() - data - 8) / 2);
    std::memcpy(samples.data(), bytes.data() + data + 8, samples.size() * 2);
    return samples;
}

struct Heard {
    double rms = 0;
    int crossings = 0;  // upward zero crossings
};

// Plays the clip for half a second of real time (the writer mixes in real time), then closes the device.
Heard PlayAndListen(float pitch, float masterGain) {
    const std::string file = ::testing::TempDir() + "out.wav";
    std::remove(file.c_str());
    UseWaveWriter(file);
    const std::vector<int16_t> samples = Sine();
    const AudioClip clip{"sine", RATE, samples.data(), uint32_t(samples.size())};
    {
        std::string error;
        std::unique_ptr<OpenAlAudio> audio = OpenAlAudio::Open(error);
        EXPECT_TRUE(audio) << error;
        if (!audio) return {};
        audio->LoadClips(&clip, 1);
        audio->SetMasterGain(masterGain);
        audio->Play(3, 0, 1.0f, pitch, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    const std::vector<int16_t> out = ReadWave(file);
    Heard heard;
    // Skip the first 0.1 s: the writer may start before the source plays.
    const size_t from = RATE / 10, to = std::min(out.size(), size_t(RATE * 4 / 10));
    for (size_t i = from; i < to; ++i) {
        heard.rms += double(out[i]) * out[i];
        heard.crossings += out[i - 1] < 0 && out[i] >= 0;
    }
    if (to > from) heard.rms = std::sqrt(heard.rms / double(to - from));
    EXPECT_GT(to, from) << "the writer wrote " << out.size() << " samples";
    return heard;
}

TEST(OpenAlAudioTest, APlayedClipComesOutAsSamplesAtItsPitchAndTheMasterGainSilencesIt) {
    // 0.3 s of 441 Hz: about 132 crossings; twice as many at pitch 2.
    const Heard normal = PlayAndListen(1.0f, 1.0f);
    EXPECT_GT(normal.rms, 3000);
    EXPECT_NEAR(normal.crossings, 132, 6);
    const Heard high = PlayAndListen(2.0f, 1.0f);
    EXPECT_NEAR(high.crossings, 265, 10);
    const Heard muted = PlayAndListen(1.0f, 0.0f);
    EXPECT_LT(muted.rms, 1);
}

// openal-soft picks its driver once per process: this case runs in a process of its own
// (desktop_audio_no_device), whose ALSOFT_DRIVERS names no driver.
TEST(OpenAlAudioTest, WithNoDeviceOpeningItSaysWhy) {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    if (!drivers || std::string(drivers) != "no-such-driver") GTEST_SKIP() << "runs as the test desktop_audio_no_device";
    std::string error;
    EXPECT_FALSE(OpenAlAudio::Open(error));
    EXPECT_EQ(error, "no audio output device opens");
}

}  // namespace
}  // namespace Engine::Testing
