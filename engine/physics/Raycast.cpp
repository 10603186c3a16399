// PhysicsWorld's raycasts: the grid walks the cells along the ray, nearest first, and only the
// colliders in them are tested exactly.

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

// Applies the cheap layer and trigger filters before the exact shape test, and writes best only
// when this collider wins. An empty best accepts any hit. At equal distance the lower slot order
// wins, so the result does not depend on the order in which the grid offers colliders.
bool PhysicsWorld::TestRay(Collider& collider, const Geometry::WorldShape& shape, const Ray& ray, float maxDistance,
                           LayerMask mask, QueryTriggers triggers, RaycastHit& best) {
    if (!mask.Contains(collider.Layer())) return false;
    if (collider._isTrigger && triggers == QueryTriggers::Ignore) return false;
    float distance;
    Vector3 normal;
    if (!Geometry::Raycast(shape, ray, maxDistance, distance, normal)) return false;
    if (best.collider && (distance > best.distance ||
                          (distance == best.distance && collider._slot.order > best.collider->_slot.order)))
        return false;
    best = {&collider, ray.GetPoint(distance), normal, distance};
    return true;
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers, RaycastHit& hit) {
    const Ray unit{ray.origin, Math::Normalized(ray.direction)};
    // The negated comparison also rejects a NaN distance. A distance of 0 is allowed. On every
    // false return hit keeps what the caller had in it.
    if (!(maxDistance >= 0.0f) || unit.direction == Vector3(0)) return false;
    SyncForQuery();
    RaycastHit best;
    float reach = maxDistance;
    const std::vector<Collider*>& items = _colliders.Items();
    // Traverse holds reach by reference, so lowering it in the callback shortens the walk under
    // way: with a limit of 100 and a hit at 12, cells entered beyond 12 are not visited.
    _grid.Traverse(unit, maxDistance, reach, [&](int i) {
        if (TestRay(*items[size_t(i)], _shapes[size_t(i)], unit, reach, mask, triggers, best)) reach = best.distance;
    });
    // The query-only colliders: only those nearer than the best hit so far can win.
    const std::vector<Collider*>& queryItems = _queryColliders.Items();
    // Here reach serves twice: by value as the length of the walk, and by reference as the limit
    // the callback goes on lowering.
    _queryGrid.Traverse(unit, reach, reach, [&](int i) {
        if (TestRay(*queryItems[size_t(i)], _queryShapes[size_t(i)], unit, reach, mask, triggers, best)) reach = best.distance;
    });
    if (!best.collider) return false;
    hit = best;
    return true;
}

int PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers,
                             std::vector<RaycastHit>& hits) {
    // Cleared before the ray is checked, so a rejected ray leaves an empty list rather than old
    // hits.
    hits.clear();
    const Ray unit{ray.origin, Math::Normalized(ray.direction)};
    if (!(maxDistance >= 0.0f) || unit.direction == Vector3(0)) return 0;
    SyncForQuery();
    const float reach = maxDistance;
    const std::vector<Collider*>& items = _colliders.Items();
    _grid.Traverse(unit, maxDistance, reach, [&](int i) {
        // A fresh hit for each collider gives TestRay nothing to compare with, so farther
        // colliders are reported too.
        RaycastHit hit;
        if (TestRay(*items[size_t(i)], _shapes[size_t(i)], unit, maxDistance, mask, triggers, hit)) hits.push_back(hit);
    });
    const std::vector<Collider*>& queryItems = _queryColliders.Items();
    _queryGrid.Traverse(unit, maxDistance, reach, [&](int i) {
        RaycastHit hit;
        if (TestRay(*queryItems[size_t(i)], _queryShapes[size_t(i)], unit, maxDistance, mask, triggers, hit)) hits.push_back(hit);
    });
    // The two grids append one after the other, and cell order is not exact hit order, so the list
    // is sorted as a whole. Slot order settles equal distances.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider->_slot.order < b.collider->_slot.order;
    });
    return int(hits.size());
}

}  // namespace Engine
