#pragma once
// ImaAdpcm: the 4-bit IMA ADPCM code the baked clips are stored in (a quarter of 16-bit samples,
// and it compresses no worse). Header-only, so the build-time sound baker encodes with exactly
// the tables the game decodes with. Two samples a byte, low nibble first; the predictor starts
// at 0 with step index 0.

#include <cstddef>
#include <cstdint>

namespace Engine::ImaAdpcm {

inline constexpr int16_t STEPS[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
inline constexpr int8_t INDEX_STEP[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

struct State {
    int32_t predictor = 0;
    int32_t index = 0;
};

// Applies one 4-bit code to the state and returns the sample it stands for.
inline int16_t Step(State& state, uint8_t code) {
    const int32_t step = STEPS[state.index];
    int32_t delta = step >> 3;
    if (code & 1) delta += step >> 2;
    if (code & 2) delta += step >> 1;
    if (code & 4) delta += step;
    state.predictor += (code & 8) ? -delta : delta;
    if (state.predictor > 32767) state.predictor = 32767;
    if (state.predictor < -32768) state.predictor = -32768;
    state.index += INDEX_STEP[code];
    if (state.index < 0) state.index = 0;
    if (state.index > 88) state.index = 88;
    return int16_t(state.predictor);
}

// The code whose step lands nearest to sample; the state moves on as the decoder's will.
inline uint8_t Encode(State& state, int16_t sample) {
    const int32_t step = STEPS[state.index];
    int32_t difference = int32_t(sample) - state.predictor;
    uint8_t code = 0;
    if (difference < 0) {
        code = 8;
        difference = -difference;
    }
    if (difference >= step) {
        code |= 4;
        difference -= step;
    }
    if (difference >= step >> 1) {
        code |= 2;
        difference -= step >> 1;
    }
    if (difference >= step >> 2) code |= 1;
    Step(state, code);
    return code;
}

// Decodes sampleCount samples from (sampleCount + 1) / 2 bytes.
inline void Decode(const uint8_t* codes, size_t sampleCount, int16_t* out) {
    State state;
    for (size_t i = 0; i < sampleCount; ++i) {
        const uint8_t byte = codes[i / 2];
        out[i] = Step(state, (i & 1) ? uint8_t(byte >> 4) : uint8_t(byte & 15));
    }
}

}  // namespace Engine::ImaAdpcm
