/*
 * Forwards each free function to a world of the PhysicsSystem that belongs to the running engine.
 * The system is looked up through Runtime::Get() on every call and no pointer is kept between
 * calls, so whichever function runs first creates the system if no component has yet.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Runtime.h"

namespace Engine {

namespace Physics {
PhysicsWorld& World() { return PhysicsSystem::For(Runtime::Get()).World(); }
const Vector3& Gravity() { return World().Gravity(); }
void SetGravity(const Vector3& gravity) { World().SetGravity(gravity); }
bool Raycast(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers, RaycastHit& hit) {
    return World().Raycast(ray, maxDistance, mask, triggers, hit);
}
int RaycastAll(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers, std::vector<RaycastHit>& hits) {
    return World().RaycastAll(ray, maxDistance, mask, triggers, hits);
}
void SyncTransforms() { World().SyncTransforms(); }
}  // namespace Physics

namespace Physics2D {
PhysicsWorld2D& World() { return PhysicsSystem::For(Runtime::Get()).World2D(); }
const Vector2& Gravity() { return World().Gravity(); }
void SetGravity(const Vector2& gravity) { World().SetGravity(gravity); }
}  // namespace Physics2D

}  // namespace Engine
