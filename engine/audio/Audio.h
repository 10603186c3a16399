#pragma once
// engine_audio: short sound clips played one-shot or looped, with a volume and a pitch per play,
// a master volume and mute, on a small fixed set of voices (AudioSystem.h). This header is the
// seam a platform fills: IAudio, the back end that makes the sound (OpenAL on the desktop and in
// the browser, a recorder in headless runs), and the clip records the system hands it.

#include <cstdint>
#include <string_view>

namespace Engine {

// A clip: mono 16-bit samples. Not owned: baked clips are static data that outlive every runtime.
struct AudioClip {
    std::string_view name;
    int32_t sampleRate = 22050;  // samples per second
    const int16_t* samples = nullptr;
    uint32_t sampleCount = 0;

    // Length in seconds when played at pitch 1.
    double Seconds() const { return sampleRate > 0 ? double(sampleCount) / sampleRate : 0.0; }
};

// A platform's sound output. The system decides which voice plays what and when it is free; the
// back end only obeys, so every platform steals and frees voices in the same frames. Calls come
// from the main thread in the frame loop and must not block or allocate.
class IAudio {
public:
    virtual ~IAudio() = default;
    // The clips the system plays, by index; given before any Play that names them, and again
    // whenever the system's clip table changes (this is where a back end uploads them).
    virtual void LoadClips(const AudioClip* clips, uint32_t count) = 0;
    // The first call of every frame.
    virtual void BeginFrame() {}
    // Starts clip on voice (0 .. voice count - 1), replacing whatever that voice played. gain is
    // 0..1 before the master gain; pitch scales speed and frequency (1: as recorded).
    virtual void Play(int voice, uint32_t clip, float gain, float pitch, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    // Holds a playing voice where it is, and lets a held one go on.
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    // Scales every voice: the master volume, 0 while muted.
    virtual void SetMasterGain(float gain) = 0;
};

// A platform without sound output: plays nothing. Given the platform's name and a reason it says
// so once, when the platform makes it.
class AbsentAudio final : public IAudio {
public:
    AbsentAudio() = default;
    AbsentAudio(std::string_view platform, std::string_view reason);
    void LoadClips(const AudioClip*, uint32_t) override {}
    void Play(int, uint32_t, float, float, bool) override {}
    void Stop(int) override {}
    void Pause(int) override {}
    void Resume(int) override {}
    void SetMasterGain(float) override {}
};

}  // namespace Engine
