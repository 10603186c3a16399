/*
 * Expands one 64-bit seed into four state words that NextUInt advances; Value and both Range
 * overloads draw from it, so an extra draw shifts all later results. The Random functions share
 * the current Runtime's generator, so one must exist.
 */
#include "engine/core/Random.h"

#include "engine/core/Runtime.h"

namespace Engine {

namespace {
uint64_t SplitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must stay within 1..31; 0 would shift right by 32, which is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void RandomGenerator::Seed(uint64_t seed) {
    uint64_t state = seed;
    // Successive outputs always differ, so the state is never all zero, which NextUInt could not
    // leave.
    const uint64_t a = SplitMix64(state), b = SplitMix64(state);
    _s[0] = uint32_t(a);
    _s[1] = uint32_t(a >> 32);
    _s[2] = uint32_t(b);
    _s[3] = uint32_t(b >> 32);
}

uint32_t RandomGenerator::NextUInt() {
    const uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    const uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

float RandomGenerator::Value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return float(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

float RandomGenerator::Range(float min, float max) { return min + (max - min) * Value(); }

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    // Widened because max - min can overflow int.
    const uint32_t span = uint32_t(int64_t(max) - int64_t(min));
    // Rejection keeps every value equally likely.
    const uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    // For span 10 the limit is 4294967290, a multiple of 10; the six values from there up are
    // redrawn.
    uint32_t x;
    do x = NextUInt();
    while (x >= limit);
    return int(int64_t(min) + int64_t(x % span));
}

namespace Random {
float Range(float min, float max) { return Runtime::Get().Rng().Range(min, max); }
int Range(int min, int max) { return Runtime::Get().Rng().Range(min, max); }
float Value() { return Runtime::Get().Rng().Value(); }
}  // namespace Random

}  // namespace Engine
