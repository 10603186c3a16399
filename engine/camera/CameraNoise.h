#pragma once
// CameraNoise: the built-in shake profile of virtual cameras. Six channels (position x, y, z and
// pitch, yaw, roll), each three layers of smooth 1D value noise at rising frequencies, so the
// shake wanders rather than buzzes. Deterministic: the same seed and the same sequence of time
// steps give the same offsets on every run and platform.
//
// At amplitude gain 1 a position channel stays within +-NOISE_POSITION_AMPLITUDE world units and
// a rotation channel within +-NOISE_ROTATION_AMPLITUDE degrees; the gain scales both. The
// frequency gain scales how fast the profile's time runs.

#include <cstdint>

#include "engine/core/Math.h"

namespace Engine {

// World units one position channel may move at amplitude gain 1.
inline constexpr float NOISE_POSITION_AMPLITUDE = 0.1f;
// Degrees one rotation channel may turn at amplitude gain 1.
inline constexpr float NOISE_ROTATION_AMPLITUDE = 1.0f;

class CameraNoise {
public:
    explicit CameraNoise(uint32_t seed = 1) { Reseed(seed); }

    void Reseed(uint32_t seed);
    // Advances the profile's time by deltaTime * frequencyGain (seconds; a negative gain counts as 0).
    void Advance(float deltaTime, float frequencyGain);
    // This moment's offsets at the given amplitude gain: position in world units (camera space)
    // and Euler degrees (pitch, yaw, roll).
    Vector3 PositionOffset(float amplitudeGain) const;
    Vector3 RotationOffset(float amplitudeGain) const;
    double ProfileTime() const { return _time; }

private:
    // One channel's value at the current time, in -1..1.
    float Channel(int channel) const;

    uint32_t _seeds[6][3] = {};
    double _time = 0;
};

}  // namespace Engine
