#pragma once
// MathUtility: small maths for test scenes.

#include "engine/core/Math.h"

namespace Core::Helpers {

class MathUtility {
public:
    MathUtility() = delete;

    // Launch speed (world units per second) with which a body thrown from startPosition at
    // angleDegrees above the horizontal, under the physics gravity, reaches target's height
    // difference at target's horizontal distance plus distanceOffset. A target above the launch
    // line still gives a finite figure (the magnitude is taken); one exactly on it gives infinity.
    static float GetBallisticsPushForce(Engine::Vector3 startPosition, Engine::Vector3 target, float angleDegrees,
                                        float distanceOffset);
};

}  // namespace Core::Helpers
