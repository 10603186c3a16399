/*
 * Decodes packed clips back to back into one sample buffer and builds the clip table, each entry
 * pointing at its own stretch of that buffer.
 */
#include "engine/audio/ClipBank.h"

#include "engine/audio/ImaAdpcm.h"

namespace Engine {

ClipBank::ClipBank(const PackedClip* packed, uint32_t count) {
    size_t total = 0;
    for (uint32_t i = 0; i < count; ++i) total += packed[i].sampleCount;
    // Sized once: the clips point into it.
    _samples.resize(total);
    _clips.reserve(count);
    size_t at = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const PackedClip& clip = packed[i];
        ImaAdpcm::Decode(clip.codes, clip.sampleCount, _samples.data() + at);
        _clips.push_back({clip.name, clip.sampleRate, _samples.data() + at, clip.sampleCount});
        at += clip.sampleCount;
        // Two samples share a byte, so an odd count rounds up: 5 samples take 3 bytes.
        _packedBytes += (clip.sampleCount + 1) / 2;
    }
}

}  // namespace Engine
