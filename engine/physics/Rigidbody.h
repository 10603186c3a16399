#pragma once
// Rigidbody: makes its object (and the colliders on it and its children) a body of the physics
// world. A kinematic body is moved by its transform only; physics never moves it, but it counts as
// a body for trigger contacts. A dynamic body integrates in the physics step: gravity (when
// useGravity) and the forces added since the last step change its velocity, the velocity moves its
// object, and then it is pushed out of solid colliders along the smallest axis, losing the
// velocity into the surface. No friction, no rotation, no bounce.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ColliderRegistry.h"

namespace Engine {

template <class T>
class TypeBuilder;
class PhysicsWorld;

// How AddForce changes the velocity of a body of mass m over a step of dt seconds.
enum class ForceMode : uint8_t {
    Force,           // continuous: velocity += force / m * dt, at the next step
    Acceleration,    // continuous, mass ignored: velocity += force * dt, at the next step
    Impulse,         // at once: velocity += force / m
    VelocityChange,  // at once, mass ignored: velocity += force
};

class Rigidbody final : public Component {
public:
    // Scene fields: isKinematic, useGravity, mass.
    static void Describe(TypeBuilder<Rigidbody>& type);
    ~Rigidbody() override;

    // Moved by its transform only. Default false. Becoming kinematic drops velocity and pending forces.
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool isKinematic);
    // Falls with the world's gravity (Physics::Gravity()). Default true.
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity) { _useGravity = useGravity; }
    // Kilograms, > 0. Default 1. A value that is not positive is logged and ignored.
    float Mass() const { return _mass; }
    void SetMass(float mass);
    // World units per second.
    const Vector3& Velocity() const { return _velocity; }
    void SetVelocity(const Vector3& velocity) { _velocity = velocity; }

    // Adds a force (see ForceMode); ignored by kinematic bodies.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class ColliderRegistry<Rigidbody>;

    bool _isKinematic = false;
    bool _useGravity = true;
    float _mass = 1.0f;
    Vector3 _velocity{0};
    Vector3 _pendingAcceleration{0};  // from continuous forces, applied at the next step
    PhysicsWorld* _world = nullptr;
    RegistrySlot _slot;
};

}  // namespace Engine
