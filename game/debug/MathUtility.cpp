#include "game/debug/MathUtility.h"

#include <cmath>

#include "engine/physics/Physics.h"

namespace Core::Helpers {

float MathUtility::GetBallisticsPushForce(Engine::Vector3 startPosition, Engine::Vector3 target, float angleDegrees,
                                          float distanceOffset) {
    // Single precision throughout, in this order, so the figures match on every platform.
    const float dx = target.x - startPosition.x;
    const float dy = target.y - startPosition.y;
    const float dz = target.z - startPosition.z;
    float d = std::sqrt(dx * dx + dz * dz);
    d = d + distanceOffset;
    const float theta = angleDegrees * 3.1415927f / 180.0f;
    // Signed (negative for downward gravity); the absolute value below makes the sign irrelevant.
    const float g = Engine::Physics::Gravity().y;
    const float cosTheta = std::cos(theta);
    const float q = d * (d * g) / (cosTheta * cosTheta * (2.0f * (dy - d * std::tan(theta))));
    return std::sqrt(std::fabs(q));
}

}  // namespace Core::Helpers
