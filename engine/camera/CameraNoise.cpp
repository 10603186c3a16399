#include "engine/camera/CameraNoise.h"

#include <cmath>

namespace Engine {

namespace {
// Each layer: frequency in Hz of profile time and its share of the channel's amplitude (the
// shares add up to 1, so a channel never leaves -1..1).
constexpr float LAYER_FREQUENCY[3] = {0.9f, 2.3f, 5.3f};
constexpr float LAYER_WEIGHT[3] = {0.6f, 0.28f, 0.12f};

uint32_t Hash(uint32_t x) {
    // A small integer mix (lowbias32): good spread, the same on every platform.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// The lattice value at integer point i, in -1..1.
float Lattice(uint32_t seed, int64_t i) {
    const uint32_t h = Hash(seed ^ Hash(uint32_t(i) ^ uint32_t(uint64_t(i) >> 32) * 0x9e3779b9U));
    return float(h & 0xffffffU) / float(0xffffffU) * 2.0f - 1.0f;
}

// Value noise: lattice values joined by a smootherstep, so the curve and its slope are continuous.
float ValueNoise(uint32_t seed, double x) {
    const double cell = std::floor(x);
    const float t = float(x - cell);
    const float s = t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
    const int64_t i = int64_t(cell);
    const float a = Lattice(seed, i), b = Lattice(seed, i + 1);
    return a + (b - a) * s;
}
}  // namespace

void CameraNoise::Reseed(uint32_t seed) {
    uint32_t state = Hash(seed + 0x632be5abU);
    for (auto& channel : _seeds)
        for (uint32_t& layer : channel) {
            state = Hash(state + 0x9e3779b9U);
            layer = state;
        }
    _time = 0;
}

void CameraNoise::Advance(float deltaTime, float frequencyGain) {
    if (frequencyGain > 0 && deltaTime > 0) _time += double(deltaTime) * double(frequencyGain);
}

float CameraNoise::Channel(int channel) const {
    float sum = 0;
    for (int layer = 0; layer < 3; ++layer)
        sum += LAYER_WEIGHT[layer] * ValueNoise(_seeds[channel][layer], _time * double(LAYER_FREQUENCY[layer]));
    return sum;
}

Vector3 CameraNoise::PositionOffset(float amplitudeGain) const {
    if (amplitudeGain == 0) return Vector3(0);
    const float scale = amplitudeGain * NOISE_POSITION_AMPLITUDE;
    return {Channel(0) * scale, Channel(1) * scale, Channel(2) * scale};
}

Vector3 CameraNoise::RotationOffset(float amplitudeGain) const {
    if (amplitudeGain == 0) return Vector3(0);
    const float scale = amplitudeGain * NOISE_ROTATION_AMPLITUDE;
    return {Channel(3) * scale, Channel(4) * scale, Channel(5) * scale};
}

}  // namespace Engine
