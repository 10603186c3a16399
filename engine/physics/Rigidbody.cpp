/*
 * Ties a 3D body to its physics world and turns forces into velocity changes. OnCreate finds the
 * world that enabling, disabling and destruction then use, so it has to run before the body is
 * enabled. Immediate pushes go straight into the velocity, while continuous ones gather in a
 * pending acceleration for the world's step.
 */
#include "engine/physics/Rigidbody.h"

#include <cstdio>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

void Rigidbody::Describe(TypeBuilder<Rigidbody>& type) {
    type.Field("isKinematic", &Rigidbody::_isKinematic)
        .Field("useGravity", &Rigidbody::_useGravity)
        .Field("mass", &Rigidbody::_mass);
}

Rigidbody::~Rigidbody() {
    // The world is null if OnCreate never ran, and a body that is no longer registered must not be
    // removed again.
    if (_world && _slot.registered) _world->RemoveBody(*this);
}

void Rigidbody::OnCreate() {
    _world = &PhysicsSystem::For(GetGameObject().GetScene().GetRuntime()).World();
    _slot.order = _world->NextOrder();
    // The scene may have set any mass; a body must keep a positive one.
    if (!(_mass > 0.0f)) {
        const float bad = _mass;
        // Set to 1 first because SetMass refuses the bad value and keeps the current one; the call
        // is there for its warning. A scene mass of -2 ends as 1, with -2 in the log.
        _mass = 1.0f;
        SetMass(bad);
    }
}

void Rigidbody::OnEnable() { _world->AddBody(*this); }

void Rigidbody::OnDisable() { _world->RemoveBody(*this); }

void Rigidbody::SetIsKinematic(bool isKinematic) {
    _isKinematic = isKinematic;
    if (isKinematic) {
        _velocity = Vector3(0);
        _pendingAcceleration = Vector3(0);
    }
}

void Rigidbody::SetMass(float mass) {
    if (!(mass > 0.0f)) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", double(mass));
        Log::Warning(ToString() + ": mass " + text + " is not above 0; the body keeps its mass");
        return;
    }
    _mass = mass;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (_isKinematic) return;
    switch (mode) {
        // Calls add up until the step. With mass 2, a force of 10 adds 5 to the pending
        // acceleration, while an impulse of 10 adds 5 to the velocity now.
        case ForceMode::Force: _pendingAcceleration += force / _mass; break;
        case ForceMode::Acceleration: _pendingAcceleration += force; break;
        case ForceMode::Impulse: _velocity += force / _mass; break;
        case ForceMode::VelocityChange: _velocity += force; break;
    }
}

TAPEWISE_REGISTER_COMPONENT(Engine::Rigidbody);

}  // namespace Engine
