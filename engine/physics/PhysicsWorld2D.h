#pragma once
// PhysicsWorld2D: the 2D side of a runtime's physics (PhysicsSystem owns it), in the XY plane of
// world positions. It keeps the enabled 2D colliders and bodies; one step (after the 3D one)
// moves the bodies, takes every collider's shape from its transform, brings the broad phase up to
// date (the same uniform grid as 3D, in the plane), finds the trigger pairs among the colliders
// sharing a cell and delivers their contacts (TriggerContacts). No allocation once its buffers
// have grown.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ColliderRegistry.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpatialGrid.h"
#include "engine/physics/TriggerContacts.h"

namespace Engine {

class PhysicsWorld2D {
public:
    // A canvas is measured in reference pixels: a cell about the size of an icon.
    static constexpr float DEFAULT_CELL_SIZE = 128.0f;

    PhysicsWorld2D();
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // World units per second squared. Default (0, -9.81).
    const Vector2& Gravity() const { return _gravity; }
    void SetGravity(const Vector2& gravity) { _gravity = gravity; }
    // Side of a broad-phase cell, world units. Default 128.
    float CellSize() const { return _grid.CellSize(); }
    void SetCellSize(float cellSize) { _grid.SetCellSize(cellSize); }

    // One physics step of deltaTime seconds.
    void Step(float deltaTime);

    // Enabled 2D colliders and bodies (counted: linear).
    int ColliderCount() const { return _colliders.Count(); }
    int BodyCount() const { return _bodies.Count(); }
    // Trigger contacts now in progress.
    int ContactCount() const { return _contacts.Count(); }

private:
    friend class Collider2D;
    friend class Rigidbody2D;

    struct TriggerCalls {
        static void Enter(Component& receiver, Collider2D& other) { receiver.OnTriggerEnter2D(other); }
        static void Exit(Component& receiver, Collider2D& other) {
            if (auto* handler = dynamic_cast<ITriggerExit2DHandler*>(&receiver)) handler->OnTriggerExit2D(other);
        }
    };
    using Contacts = TriggerContacts<Collider2D, TriggerCalls>;

    uint32_t NextOrder() { return ++_lastOrder; }
    void AddCollider(Collider2D& collider) { _colliders.Add(collider); }
    void RemoveCollider(Collider2D& collider);
    void ForgetCollider(Collider2D& collider);
    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    uint32_t BodyEpoch() const { return _bodyEpoch; }

    void Integrate(float deltaTime);
    void Sync();
    void FindContacts();

    Vector2 _gravity{0, -9.81f};
    uint32_t _lastOrder = 0;
    uint32_t _bodyEpoch = 1;
    ColliderRegistry<Collider2D> _colliders;
    ColliderRegistry<Rigidbody2D> _bodies;
    std::vector<Geometry::WorldShape> _shapes;
    std::vector<Geometry::Aabb> _bounds;
    std::vector<Rigidbody2D*> _bodyOf;
    std::vector<uint8_t> _takesPart;
    SpatialGrid _grid{DEFAULT_CELL_SIZE};
    Contacts _contacts;
};

}  // namespace Engine
