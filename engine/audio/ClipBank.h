#pragma once
// ClipBank: a table of clips stored as IMA ADPCM (what the build-time sound baker writes), decoded
// once into 16-bit samples the bank owns. Decoding allocates; do it when a game starts, not per
// frame.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"

namespace Engine {

struct PackedClip {
    std::string_view name;
    int32_t sampleRate = 22050;
    uint32_t sampleCount = 0;
    const uint8_t* codes = nullptr;  // (sampleCount + 1) / 2 bytes of ImaAdpcm
};

class ClipBank {
public:
    ClipBank(const PackedClip* packed, uint32_t count);
    ClipBank(const ClipBank&) = delete;
    ClipBank& operator=(const ClipBank&) = delete;

    const AudioClip* Clips() const { return _clips.data(); }
    uint32_t Count() const { return uint32_t(_clips.size()); }
    // Bytes the clips take as stored, and decoded.
    size_t PackedBytes() const { return _packedBytes; }
    size_t DecodedBytes() const { return _samples.size() * sizeof(int16_t); }

private:
    std::vector<int16_t> _samples;
    std::vector<AudioClip> _clips;
    size_t _packedBytes = 0;
};

}  // namespace Engine
