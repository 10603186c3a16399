#pragma once
// Seeded random numbers (xoshiro128**): the same seed gives the same sequence on every platform.
// The running engine owns one; game code reaches it through the Random:: functions.

#include <cstdint>

namespace Engine {

class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    uint32_t NextUInt();
    // Uniform in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform in [min, max), the upper end excluded; min when max <= min.
    int Range(int min, int max);
    // Uniform in [0, 1], both ends included.
    float Value();

private:
    uint32_t _s[4];
};

namespace Random {
// The running engine's generator.
float Range(float min, float max);
int Range(int min, int max);
float Value();
}  // namespace Random

}  // namespace Engine
