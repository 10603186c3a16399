#pragma once
// RecordingAudio: the headless back end. It plays nothing and keeps what the current frame
// played (at most CAPACITY plays; more in one frame are counted, not kept), so a tool can print
// every play (the runner's --trace) and a test can read them. It forgets them when the next frame
// begins.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/audio/Audio.h"

namespace Engine {

class RecordingAudio final : public IAudio {
public:
    static constexpr int CAPACITY = 32;
    struct Played {
        std::string_view clip;  // the clip's name
        int voice = 0;
        float gain = 1;
        float pitch = 1;
        bool loop = false;
    };

    void LoadClips(const AudioClip* clips, uint32_t count) override;
    void BeginFrame() override;
    void Play(int voice, uint32_t clip, float gain, float pitch, bool loop) override;
    void Stop(int) override {}
    void Pause(int) override {}
    void Resume(int) override {}
    void SetMasterGain(float gain) override { _masterGain = gain; }

    // This frame's plays, in order.
    const Played* begin() const { return _played.data(); }
    const Played* end() const { return _played.data() + _count; }
    int Count() const { return _count; }
    // Plays this frame beyond CAPACITY.
    int Overflow() const { return _overflow; }
    float MasterGain() const { return _masterGain; }

private:
    const AudioClip* _clips = nullptr;
    uint32_t _clipCount = 0;
    std::array<Played, CAPACITY> _played;
    int _count = 0;
    int _overflow = 0;
    float _masterGain = 1;
};

}  // namespace Engine
