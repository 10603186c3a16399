#pragma once
// engine/physics: colliders, rigid bodies, raycasts with layer masks and trigger contacts, in 3D
// and in the 2D plane of a canvas. Small and exact, written for this game's needs:
//
// - Components: BoxCollider, SphereCollider, CapsuleCollider (Collider.h), Rigidbody (kinematic or
//   dynamic, Rigidbody.h); BoxCollider2D (Collider2D.h), Rigidbody2D (Rigidbody2D.h).
// - Trigger contacts call OnTriggerEnter / OnTriggerExit (OnTriggerEnter2D, and OnTriggerExit2D
//   through ITriggerExit2DHandler) on the components of both sides, once per begin and end,
//   after the physics step of the frame (FrameStep::Physics, 3D then 2D).
// - Queries and settings through the running engine's worlds, below; PhysicsSystem owns the worlds.
//
// Cost: a step is linear in the enabled colliders (a uniform-grid broad phase, where only the
// colliders that cross into other cells move) plus the pairs it tests; a raycast walks the grid cells along the ray and tests only the
// colliders in them. The frame path allocates nothing once the buffers have grown.

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Raycast.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"

namespace Engine {

// The running engine's 3D physics.
namespace Physics {
PhysicsWorld& World();
// World units per second squared, per runtime. Default (0, -9.81, 0).
const Vector3& Gravity();
void SetGravity(const Vector3& gravity);
// The nearest collider the ray hits within maxDistance, on a layer of mask; trigger colliders
// only with QueryTriggers::Collide. A ray starting inside a collider hits it at distance 0.
bool Raycast(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers, RaycastHit& hit);
// Every hit, nearest first, into the caller's buffer (cleared first, capacity reused); the count.
int RaycastAll(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers, std::vector<RaycastHit>& hits);
// Takes every collider's shape from its transform now. Queries see objects where the last physics
// step left them (see PhysicsWorld): code that moves colliders and casts in the same frame calls this
// in between. Linear in the colliders.
void SyncTransforms();
}  // namespace Physics

// The running engine's 2D physics.
namespace Physics2D {
PhysicsWorld2D& World();
// World units per second squared, per runtime. Default (0, -9.81).
const Vector2& Gravity();
void SetGravity(const Vector2& gravity);
}  // namespace Physics2D

}  // namespace Engine
