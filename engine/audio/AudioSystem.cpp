/*
 * Assigns sounds to a fixed set of voices and tells the back end what each voice does. Whether a
 * voice is busy follows from this system's own clock, which grows by the frame's delta time at
 * EndOfFrame; the back end is not asked. Play works out when a one-shot ends, and Step frees the
 * voice once the clock gets there. A handle pairs a voice index with a generation, so it stops
 * matching once its voice plays something else.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace Engine {

namespace {
constexpr float MIN_PITCH = 0.25f;
constexpr float MAX_PITCH = 4.0f;
}  // namespace

AudioSystem::AudioSystem(Runtime& runtime) : _runtime(runtime) {
    runtime.AddStep(FrameStep::Input, this);
    runtime.AddStep(FrameStep::EndOfFrame, this);
}

void AudioSystem::SetBackend(IAudio* backend) {
    // Runs before the switch, so the stops reach the back end that is playing these voices.
    StopAll();
    _backend = backend ? backend : &_absent;
    _backend->LoadClips(_clips, _clipCount);
    _backend->SetMasterGain(MasterGain());
}

void AudioSystem::SetClips(const AudioClip* clips, uint32_t count) {
    if (clips == _clips && count == _clipCount) return;
    // Busy voices hold indexes into the old table.
    StopAll();
    _clips = clips;
    _clipCount = clips ? count : 0;
    _backend->LoadClips(_clips, _clipCount);
}

uint32_t AudioSystem::FindClip(std::string_view name) const {
    for (uint32_t i = 0; i < _clipCount; ++i)
        if (_clips[i].name == name) return i;
    return NO_CLIP;
}

SoundHandle AudioSystem::Play(uint32_t clip, const PlayOptions& options) {
    if (_muted || clip >= _clipCount) return {};
    int chosen = -1;
    for (int i = 0; i < VOICE_COUNT && chosen < 0; ++i)
        if (_voices[i].clip == NO_CLIP) chosen = i;
    // With no voice free, the one-shot started earliest gives way: of orders 7, 4 and 9 the voice
    // with 4 is taken. Loops are not taken, so when every voice loops the play is dropped and
    // counted.
    if (chosen < 0) {
        for (int i = 0; i < VOICE_COUNT; ++i)
            if (!_voices[i].loop && (chosen < 0 || _voices[i].order < _voices[chosen].order)) chosen = i;
    }
    if (chosen < 0) {
        ++_dropped;
        return {};
    }
    Voice& voice = _voices[chosen];
    const float pitch = std::clamp(options.pitch, MIN_PITCH, MAX_PITCH);
    voice.clip = clip;
    voice.loop = options.loop;
    // A sound started during a pause is not held, so it plays on and resuming leaves its endTime
    // alone.
    voice.held = false;
    ++voice.generation;
    voice.order = _plays++;
    // A 2 s clip at pitch 2, started at clock 10, ends at 11.
    voice.endTime = _clock + _clips[clip].Seconds() / pitch;
    _backend->Play(chosen, clip, std::clamp(options.volume, 0.0f, 1.0f), pitch, options.loop);
    return {int16_t(chosen), voice.generation};
}

void AudioSystem::Stop(SoundHandle sound) {
    if (!IsPlaying(sound)) return;
    _backend->Stop(sound.voice);
    Free(sound.voice);
}

void AudioSystem::StopAll() {
    for (int i = 0; i < VOICE_COUNT; ++i) {
        if (_voices[i].clip == NO_CLIP) continue;
        _backend->Stop(i);
        Free(i);
    }
}

bool AudioSystem::IsPlaying(SoundHandle sound) const {
    if (sound.voice < 0 || sound.voice >= VOICE_COUNT) return false;
    const Voice& voice = _voices[sound.voice];
    return voice.clip != NO_CLIP && voice.generation == sound.generation;
}

void AudioSystem::SetPaused(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    for (int i = 0; i < VOICE_COUNT; ++i) {
        Voice& voice = _voices[i];
        if (voice.clip == NO_CLIP) continue;
        if (paused && !voice.held) {
            voice.held = true;
            // While held, endTime is the time left: 11 at clock 10.5 becomes 0.5, and resuming at
            // clock 14 makes it 14.5.
            voice.endTime -= _clock;
            _backend->Pause(i);
        } else if (!paused && voice.held) {
            voice.held = false;
            voice.endTime += _clock;
            _backend->Resume(i);
        }
    }
}

void AudioSystem::SetMuted(bool muted) {
    if (muted == _muted) return;
    _muted = muted;
    // Sounds cut here do not come back on unmuting, loops included.
    if (muted) StopAll();
    _backend->SetMasterGain(MasterGain());
}

void AudioSystem::SetMasterVolume(float volume) {
    _masterVolume = std::clamp(volume, 0.0f, 1.0f);
    _backend->SetMasterGain(MasterGain());
}

int AudioSystem::BusyVoices() const {
    int busy = 0;
    for (const Voice& voice : _voices) busy += voice.clip != NO_CLIP;
    return busy;
}

void AudioSystem::Step(FrameStep step) {
    if (step == FrameStep::Input) {
        _backend->BeginFrame();
        return;
    }
    // The clock is the end of the frame that ran: a pause between frames holds exactly what is left.
    _clock += _runtime.DeltaTime();
    for (int i = 0; i < VOICE_COUNT; ++i) {
        const Voice& voice = _voices[i];
        if (voice.clip != NO_CLIP && !voice.loop && !voice.held && voice.endTime <= _clock) Free(i);
    }
}

// The generation stays as it is; the next Play on this voice raises it, which retires old handles.
void AudioSystem::Free(int voice) { _voices[voice].clip = NO_CLIP; }

namespace Audio {
AudioSystem& System() { return Runtime::Get().GetSystem<AudioSystem>(); }
SoundHandle Play(uint32_t clip, const PlayOptions& options) { return System().Play(clip, options); }
void Stop(SoundHandle sound) { System().Stop(sound); }
void SetMuted(bool muted) { System().SetMuted(muted); }
bool IsMuted() { return System().IsMuted(); }
void SetMasterVolume(float volume) { System().SetMasterVolume(volume); }
}  // namespace Audio

}  // namespace Engine
