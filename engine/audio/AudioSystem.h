#pragma once
// AudioSystem: the running engine's sound. It owns the clip table and a fixed set of VOICE_COUNT
// voices, decides which voice each play takes, frees a one-shot voice when its clip has played
// out (on its own clock, advanced by the frame time, so every platform frees in the same frame),
// and hands the decisions to the platform's IAudio back end (a silent AbsentAudio until the
// platform sets one).
//
// Voice stealing: a play takes the lowest free voice; with none free it takes the one-shot voice
// that started first (the oldest sound is the least missed); looped voices are never taken, and
// a play finding every voice looping is dropped (DroppedPlays counts them).
//
// Mute stops every voice and drops every play until unmuted; the master volume scales all voices.
// Pausing holds the voices playing at that moment (the game paused, the page hidden) until
// resumed; plays meanwhile sound at once (a pause panel's click).
// Nothing is allocated per play: the voices are a fixed array, clips are found by index.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/audio/Audio.h"
#include "engine/core/System.h"

namespace Engine {

class Runtime;

// A voice a play took, to stop it or ask whether it still plays. A handle outlives its sound
// safely: once the voice is freed or taken by another play the handle answers false and Stop
// does nothing.
struct SoundHandle {
    int16_t voice = -1;
    uint16_t generation = 0;
    bool IsValid() const { return voice >= 0; }
};

struct PlayOptions {
    float volume = 1;  // 0..1, before the master volume
    float pitch = 1;   // speed and frequency factor, 0.25..4
    bool loop = false;  // plays until stopped
};

class AudioSystem final : public System {
public:
    static constexpr int VOICE_COUNT = 8;
    static constexpr uint32_t NO_CLIP = UINT32_MAX;

    explicit AudioSystem(Runtime& runtime);

    // The platform's back end; not owned, it must outlive the runtime. nullptr: back to none. It
    // is given the clip table and the master gain at once; voices playing on the old one stop.
    void SetBackend(IAudio* backend);
    IAudio& Backend() const { return *_backend; }

    // The clips plays name by index; not copied (baked clips are static). Setting the table that
    // is already set changes nothing; another one stops every voice.
    void SetClips(const AudioClip* clips, uint32_t count);
    // Index of the clip named name, NO_CLIP when there is none. A linear search: look clips up
    // once, not per play.
    uint32_t FindClip(std::string_view name) const;
    const AudioClip* Clip(uint32_t clip) const { return clip < _clipCount ? &_clips[clip] : nullptr; }

    // Plays a clip; an invalid handle when muted, when the clip is unknown or when every voice
    // loops.
    SoundHandle Play(uint32_t clip, const PlayOptions& options = {});
    void Stop(SoundHandle sound);
    void StopAll();
    bool IsPlaying(SoundHandle sound) const;

    // Holds every voice playing now, or lets the held ones go on.
    void SetPaused(bool paused);
    bool IsPaused() const { return _paused; }

    void SetMuted(bool muted);
    bool IsMuted() const { return _muted; }
    // 0..1 (default 1).
    void SetMasterVolume(float volume);
    float MasterVolume() const { return _masterVolume; }

    // Voices in use now, and plays dropped for want of a voice since the system was made.
    int BusyVoices() const;
    uint64_t DroppedPlays() const { return _dropped; }

    // Input step: tells the back end a frame begins. End of frame: the clock advances by the
    // frame's time and the voices whose clips ended are free.
    void Step(FrameStep step) override;

private:
    struct Voice {
        uint32_t clip = NO_CLIP;  // NO_CLIP: free
        bool loop = false;
        bool held = false;  // paused by SetPaused
        uint16_t generation = 0;
        uint64_t order = 0;  // plays started before this one
        double endTime = 0;  // on the system's clock, seconds; one-shots only (while held: seconds left)
    };

    void Free(int voice);
    float MasterGain() const { return _muted ? 0.0f : _masterVolume; }

    Runtime& _runtime;
    AbsentAudio _absent;
    IAudio* _backend = &_absent;
    const AudioClip* _clips = nullptr;
    uint32_t _clipCount = 0;
    std::array<Voice, VOICE_COUNT> _voices;
    uint64_t _plays = 0;
    uint64_t _dropped = 0;
    double _clock = 0;  // seconds of frames stepped
    bool _muted = false;
    bool _paused = false;
    float _masterVolume = 1;
};

// Facade for game code: the running engine's audio system.
namespace Audio {
AudioSystem& System();
SoundHandle Play(uint32_t clip, const PlayOptions& options = {});
void Stop(SoundHandle sound);
void SetMuted(bool muted);
bool IsMuted();
void SetMasterVolume(float volume);
}  // namespace Audio

}  // namespace Engine
