/*
 * Keeps a frame's plays in a fixed array, named from the clip table last loaded, until BeginFrame
 * resets both counters.
 */
#include "engine/audio/RecordingAudio.h"

namespace Engine {

void RecordingAudio::LoadClips(const AudioClip* clips, uint32_t count) {
    _clips = clips;
    _clipCount = count;
}

void RecordingAudio::BeginFrame() {
    _count = 0;
    _overflow = 0;
}

void RecordingAudio::Play(int voice, uint32_t clip, float gain, float pitch, bool loop) {
    if (_count == CAPACITY) {
        ++_overflow;
        return;
    }
    // An index outside the table is still recorded, as "?".
    const std::string_view name = clip < _clipCount ? _clips[clip].name : std::string_view("?");
    _played[_count++] = {name, voice, gain, pitch, loop};
}

}  // namespace Engine
