#pragma once
// PhysicsWorld: the 3D side of a runtime's physics (PhysicsSystem owns it; game code uses the
// Physics:: functions and the components). It keeps the enabled colliders and rigid bodies, steps
// the bodies, computes trigger contacts and answers raycasts.
//
// One step (FrameStep::Physics): dynamic bodies integrate and move their objects; every collider's
// world shape and bounds are taken from its transform and the broad phase is brought up to date (a
// uniform grid where only the colliders that crossed into other cells move); dynamic bodies are
// pushed out of solid colliders; then the overlapping trigger pairs are found among the colliders
// sharing a cell, tested exactly, and their begins and ends delivered (TriggerContacts). No
// allocation once its buffers have grown.
//
// Query-only colliders (Collider::SetQueryOnly: tap targets) are kept apart, in a grid of their
// own: they take no part in the step (no contacts, no pushing) and are synced by the first query
// after a step, so a world that is not queried never computes their shapes.
//
// Queries see the colliders as the last sync left them. Every step syncs, and so does a query
// after a collider was enabled, disabled or resized; an object that only moved since is seen where
// it was, until the next step or SyncTransforms() (query-only ones: until the first query after
// the next step). In the frame order that is where everything is:
// navigation, routines, tweens and animators move things before the physics step, and taps are
// cast in the next frame's Update. Code that moves colliders and casts in the same frame calls
// SyncTransforms() first, or turns AutoSyncTransforms on (every query then syncs: linear in the
// colliders, as costly as testing them all).

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderRegistry.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Raycast.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpatialGrid.h"
#include "engine/physics/TriggerContacts.h"

namespace Engine {

class PhysicsWorld {
public:
    static constexpr float DEFAULT_CELL_SIZE = 2.0f;
    // Passes of pushing bodies out of solid colliders per step.
    static constexpr int DEPENETRATION_PASSES = 4;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // World units per second squared. Default (0, -9.81, 0).
    const Vector3& Gravity() const { return _gravity; }
    void SetGravity(const Vector3& gravity) { _gravity = gravity; }
    // Side of a broad-phase cell, world units; about the size of the common collider. Default 2.
    float CellSize() const { return _grid.CellSize(); }
    void SetCellSize(float cellSize);
    // Whether every query syncs transforms first (see the header). Default false.
    bool AutoSyncTransforms() const { return _autoSync; }
    void SetAutoSyncTransforms(bool autoSync) { _autoSync = autoSync; }

    // One physics step of deltaTime seconds.
    void Step(float deltaTime);
    // Takes every collider's shape from its transform now and updates the broad phase (linear).
    void SyncTransforms();

    // The nearest hit within maxDistance against colliders on the layers of mask; triggers only
    // with QueryTriggers::Collide. A ray starting inside a collider hits it at distance 0; of hits
    // at the same distance the collider created first wins. False (hit untouched) when none.
    bool Raycast(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers, RaycastHit& hit);
    // Every hit, nearest first, into hits (cleared first; its capacity is reused). Returns the count.
    int RaycastAll(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers, std::vector<RaycastHit>& hits);

    // Enabled colliders (query-only ones too) and bodies (counted: linear).
    int ColliderCount() const { return _colliders.Count() + _queryColliders.Count(); }
    int BodyCount() const { return _bodies.Count(); }
    // Trigger contacts now in progress.
    int ContactCount() const { return _contacts.Count(); }

private:
    friend class Collider;
    friend class Rigidbody;

    struct TriggerCalls {
        static void Enter(Component& receiver, Collider& other) { receiver.OnTriggerEnter(other); }
        static void Exit(Component& receiver, Collider& other) { receiver.OnTriggerExit(other); }
    };
    using Contacts = TriggerContacts<Collider, TriggerCalls>;

    // Registration, by the components.
    uint32_t NextOrder() { return ++_lastOrder; }
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    // The collider is going away without having left (no callbacks).
    void ForgetCollider(Collider& collider);
    // Moves an enabled collider between the contact colliders and the query-only ones.
    void SetQueryOnly(Collider& collider, bool queryOnly);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    uint32_t BodyEpoch() const { return _bodyEpoch; }
    void MarkShapesChanged() {
        _shapesChanged = true;
        _queryInSync = false;
    }

    ColliderRegistry<Collider>& RegistryOf(const Collider& collider) {
        return collider._queryOnly ? _queryColliders : _colliders;
    }
    // Before a query: syncs when autoSync is on or the colliders changed since the last sync, and
    // the query-only colliders when they have not been synced since the last step.
    void SyncForQuery();
    void SyncQueryOnly();
    void Integrate(float deltaTime);
    void Depenetrate();
    void FindContacts();
    Contacts::Contact MakeContact(size_t i, size_t j) const;
    // Tests the collider, whose shape is given, against the ray; keeps it in best when nearer (or
    // as near and older).
    static bool TestRay(Collider& collider, const Geometry::WorldShape& shape, const Ray& ray, float maxDistance,
                        LayerMask mask, QueryTriggers triggers, RaycastHit& hit);

    Vector3 _gravity{0, -9.81f, 0};
    bool _autoSync = false;
    bool _shapesChanged = false;
    uint32_t _lastOrder = 0;
    uint32_t _bodyEpoch = 1;
    uint32_t _bodiesSeen = 0;  // the body epoch _bodyOf was taken at

    ColliderRegistry<Collider> _colliders;
    ColliderRegistry<Rigidbody> _bodies;
    // Per collider of _colliders.Items(), as of the last sync.
    std::vector<Geometry::WorldShape> _shapes;
    std::vector<Geometry::Aabb> _bounds;
    std::vector<Rigidbody*> _bodyOf;
    // Kept beside the shapes, so that the pair search reads no collider.
    std::vector<uint8_t> _isTrigger;
    std::vector<uint32_t> _orders;
    std::vector<ObjectId> _ids;
    std::vector<GameObject*> _bodyObjects;  // the body's object where it is not the collider's own
    SpatialGrid _grid{DEFAULT_CELL_SIZE};
    Contacts _contacts;
    std::vector<int> _candidates;
    std::vector<size_t> _pushable;  // solid colliders of dynamic bodies

    // The query-only colliders, their shapes and bounds as of their last sync, and their grid.
    ColliderRegistry<Collider> _queryColliders;
    std::vector<Geometry::WorldShape> _queryShapes;
    std::vector<Geometry::Aabb> _queryBounds;
    SpatialGrid _queryGrid{DEFAULT_CELL_SIZE};
    bool _queryInSync = false;
};

}  // namespace Engine
