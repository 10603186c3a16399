#include "game/input/Vector3Math.h"

#include <cstring>

namespace Services::Input {

namespace {
float SquaredLength(const Engine::Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
}  // namespace

bool Vector3Math::CompareApproximately(const Engine::Vector3& a, const Engine::Vector3& b, float gap) {
    return SquaredLength(a - b) < gap;
}

bool Vector3Math::Equals(const Engine::Vector3& a, const Engine::Vector3& b) { return SquaredLength(a - b) < 1e-10f; }

int32_t Vector3Math::HashOf(float value) {
    // 0 and -0 compare equal, so they hash alike.
    if (value == 0.0f) return 0;
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return int32_t(bits);
}

int32_t Vector3Math::HashOf(const Engine::Vector3& v) {
    const uint32_t x = uint32_t(HashOf(v.x)), y = uint32_t(HashOf(v.y)), z = uint32_t(HashOf(v.z));
    // Unsigned shifts: the mix wraps around instead of overflowing.
    return int32_t(x ^ (y << 2) ^ (z >> 2));
}

}  // namespace Services::Input
