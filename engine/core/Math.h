#pragma once
// Vectors, quaternions and the rotation helpers the game uses. World axes: +X right, +Y up,
// +Z forward; the identity rotation faces +Z. Angles are in degrees unless a name says otherwise.

#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// Linear RGBA colour, components 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// Bit n set = layer n included.
struct LayerMask {
    uint32_t value = 0;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    bool operator==(const LayerMask&) const = default;
};

// A half-line from origin along direction (unit length).
struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

namespace Math {
inline constexpr float RAD_TO_DEG = 57.29578f;
inline constexpr float DEG_TO_RAD = 0.017453292f;

inline const Vector3 FORWARD{0, 0, 1};
inline const Vector3 UP{0, 1, 0};
inline const Vector3 RIGHT{1, 0, 0};

// Equal to the bit: a -0 and a 0 differ, and a NaN equals itself (for values without padding).
template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

float Distance(const Vector3& a, const Vector3& b);
// The unit vector along v, or the zero vector when v is (almost) zero.
Vector3 Normalized(const Vector3& v);

// Rotation that turns +Z to look along forward with +Y as close to up as possible; the identity
// when forward is zero; forward parallel to up picks any perpendicular up.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = UP);
// Angle in degrees between two rotations: 0 when their dot product is above 0.999999, otherwise
// 2 * acos(min(|dot|, 1)) in degrees.
float Angle(const Quaternion& a, const Quaternion& b);
// Spherical interpolation along the shorter arc; t is clamped to 0..1.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// from turned toward to by at most maxDegrees (Slerp by min(1, maxDegrees / angle)); exactly to
// once the step covers the angle; a negative step does not turn.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
// Rotation from Euler angles in degrees, applied Z, then X, then Y.
Quaternion Euler(const Vector3& degrees);
Vector3 EulerAngles(const Quaternion& q);
}  // namespace Math

}  // namespace Engine
