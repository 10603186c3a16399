#pragma once
// Collider: a 3D shape on a game object, and its three kinds, BoxCollider, SphereCollider and
// CapsuleCollider. A collider follows its object: placed and turned by the object's world
// position and rotation and scaled by its scale (boxes are oriented boxes), on the object's layer.
//
// - Solid colliders stop dynamic rigid bodies; triggers report contacts instead: a trigger
//   overlapping another collider, where at least one of the two has a rigid body (and not the same
//   one), calls OnTriggerEnter(other) on both sides once and OnTriggerExit(other) when the overlap
//   ends (after a physics step), or at once when either collider is disabled, its object
//   deactivated, or it is destroyed. Switching a trigger to solid ends its contacts at the next
//   step. See TriggerContacts.h for who receives the calls.
// - A collider takes part while it is enabled and its object is active: it joins its runtime's
//   physics world in OnEnable and leaves in OnDisable.
// - Raycasts (Physics.h) hit colliders on the layers of their mask; triggers only when asked.
// - A query-only collider (tap targets) is seen by raycasts alone: it has no contacts and stops
//   nothing, and costs nothing in a physics step (its shape is taken when a raycast needs it).

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/ColliderRegistry.h"
#include "engine/physics/Geometry.h"

namespace Engine {

template <class T>
class TypeBuilder;
template <class C, class Traits>
class TriggerContacts;
class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    // Scene fields: isTrigger, center, queryOnly.
    static void Describe(TypeBuilder<Collider>& type);
    ~Collider() override;

    // Triggers report contacts and let bodies through; raycasts see them only when asked. Default false.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger) { _isTrigger = isTrigger; }
    // Seen by raycasts only: no contacts, no pushing. Switching it on ends the collider's contacts
    // (their exits are delivered at once). Default false.
    bool QueryOnly() const { return _queryOnly; }
    void SetQueryOnly(bool queryOnly);
    // The shape's centre in the object's local space (so it is scaled and turned with it). Default 0.
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);
    // The object's layer, 0..31: raycast masks test it.
    int Layer() const;
    // The enabled rigid body on this object or its nearest parent that has one, else nullptr.
    // Cached: a body enabled or disabled anywhere refreshes it (re-parenting alone does not).
    Rigidbody* AttachedRigidbody() const;

    // The shape where the object is now, in world space.
    virtual Geometry::WorldShape WorldShape() const = 0;
    Geometry::Aabb Bounds() const { return Geometry::BoundsOf(WorldShape()); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    // A shape setting changed: the next query sees it without waiting for a step.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class ColliderRegistry<Collider>;
    template <class, class>
    friend class TriggerContacts;

    bool _isTrigger = false;
    bool _queryOnly = false;
    Vector3 _center{0};
    PhysicsWorld* _world = nullptr;
    RegistrySlot _slot;
    mutable Ref<Rigidbody> _body;
    mutable uint32_t _bodyEpoch = 0;
};

// An oriented box: size along the object's local axes, times its scale.
class BoxCollider final : public Collider {
public:
    // Scene fields: isTrigger, center, queryOnly, size.
    static void Describe(TypeBuilder<BoxCollider>& type);

    // Edge lengths in local units. Default (1, 1, 1).
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size);

    Geometry::WorldShape WorldShape() const override;

private:
    Vector3 _size{1};
};

// A sphere; its radius scales with the largest of the object's scale components.
class SphereCollider final : public Collider {
public:
    // Scene fields: isTrigger, center, queryOnly, radius.
    static void Describe(TypeBuilder<SphereCollider>& type);

    // Local units. Default 0.5.
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    Geometry::WorldShape WorldShape() const override;

private:
    float _radius = 0.5f;
};

// Which local axis a capsule runs along.
enum class CapsuleAxis : uint8_t { X = 0, Y = 1, Z = 2 };

// A capsule: height end to end (caps included) along axis, radius around it. The height scales
// with the object's scale along the axis, the radius with the larger of the other two.
class CapsuleCollider final : public Collider {
public:
    // Scene fields: isTrigger, center, queryOnly, radius, height, axis ("X", "Y", "Z").
    static void Describe(TypeBuilder<CapsuleCollider>& type);

    // Local units. Default 0.5.
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // Local units, caps included; never less than twice the radius in effect. Default 2.
    float Height() const { return _height; }
    void SetHeight(float height);
    // Default Y.
    CapsuleAxis Axis() const { return _axis; }
    void SetAxis(CapsuleAxis axis);

    Geometry::WorldShape WorldShape() const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    CapsuleAxis _axis = CapsuleAxis::Y;
};

}  // namespace Engine
