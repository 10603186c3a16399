#pragma once
// What a raycast reports (Physics::Raycast, PhysicsWorld::Raycast).

#include <cstdint>

#include "engine/core/Math.h"

namespace Engine {

class Collider;

// Whether a raycast reports trigger colliders.
enum class QueryTriggers : uint8_t { Ignore, Collide };

struct RaycastHit {
    // The collider hit. A plain pointer: valid for this frame; keep a Ref<Collider> to hold it longer.
    Collider* collider = nullptr;
    Vector3 point{0};   // where the ray enters the collider (the ray's origin when it starts inside)
    Vector3 normal{0};  // the surface's outward unit normal there (against the ray when it starts inside)
    float distance = 0; // from the ray's origin, world units; 0 when it starts inside
};

// Every layer.
inline constexpr LayerMask ALL_LAYERS{0xFFFFFFFFu};

}  // namespace Engine
