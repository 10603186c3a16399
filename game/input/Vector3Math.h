#pragma once
// Vector3Math: the touch input's vector comparisons and hash codes.

#include <cstdint>

#include "engine/core/Math.h"

namespace Services::Input {

class Vector3Math {
public:
    Vector3Math() = delete;

    // True when the squared distance between a and b is below gap, strictly. The gap is compared
    // with the squared distance as it is: a gap of 0.01 means points less than 0.1 apart.
    static bool CompareApproximately(const Engine::Vector3& a, const Engine::Vector3& b, float gap);
    // True when the squared length of a - b is below 1e-10 (the input's exact-equality test).
    static bool Equals(const Engine::Vector3& a, const Engine::Vector3& b);
    // Hash codes that follow exact values: the float's bits (0 and -0 alike), and a mix of the
    // three components' codes for a vector.
    static int32_t HashOf(float value);
    static int32_t HashOf(const Engine::Vector3& v);
};

}  // namespace Services::Input
