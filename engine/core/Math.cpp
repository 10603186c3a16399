#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace Engine::Math {

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

Vector3 Normalized(const Vector3& v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : Vector3(0);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = Normalized(forward);
    if (f == Vector3(0)) return Quaternion(1, 0, 0, 0);
    Vector3 r = glm::cross(up, f);
    // The length is taken once: the test below and the normalising divide by the same one.
    float rLength = glm::length(r);
    if (rLength < 1e-6f) {
        // Looking straight along up: any perpendicular will do, pick one that is stable.
        r = glm::cross(std::abs(f.x) < 0.9f ? RIGHT : FORWARD, f);
        r = glm::cross(glm::cross(f, r), f);
        rLength = glm::length(r);
    }
    r *= 1.0f / rLength;
    const Vector3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);  // columns: where +X, +Y, +Z go
    return glm::normalize(glm::quat_cast(basis));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    const float dot = glm::dot(a, b);
    if (dot > 0.999999f) return 0.0f;
    return 2.0f * std::acos(std::min(std::abs(dot), 1.0f)) * RAD_TO_DEG;
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    Quaternion target = b;
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0) {
        target = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 0.9995f) return glm::normalize(glm::mix(a, target, t));
    const float theta = std::acos(std::min(cosTheta, 1.0f));
    const float s = std::sin(theta);
    return glm::normalize((std::sin((1 - t) * theta) / s) * a + (std::sin(t * theta) / s) * target);
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f || maxDegrees >= angle) return to;
    return Slerp(from, to, maxDegrees / angle);
}

namespace {
// glm::angleAxis, skipping the sine and cosine of a zero angle: they are exactly (+-)0 and 1,
// so the rotation is the same to the bit, the sign of a zero included. Clips leave most of their
// angles at zero.
Quaternion AxisRotation(float radians, const Vector3& axis) {
    const float half = radians * 0.5f;
    if (half == 0.0f) return Quaternion(1.0f, axis * half);
    return glm::angleAxis(radians, axis);
}
}  // namespace

Quaternion Euler(const Vector3& degrees) {
    const Quaternion x = AxisRotation(degrees.x * DEG_TO_RAD, RIGHT);
    const Quaternion y = AxisRotation(degrees.y * DEG_TO_RAD, UP);
    const Quaternion z = AxisRotation(degrees.z * DEG_TO_RAD, FORWARD);
    return y * x * z;
}

Vector3 EulerAngles(const Quaternion& q) {
    // Inverse of Euler(): rotation = Y * X * Z.
    const glm::mat3 m = glm::mat3_cast(q);
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float d) { return d < 0 ? d + 360.0f : d; };
    return {wrap(x * RAD_TO_DEG), wrap(y * RAD_TO_DEG), wrap(z * RAD_TO_DEG)};
}

}  // namespace Engine::Math
