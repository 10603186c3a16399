/*
 * Ties a 2D body to its runtime's 2D world, which reads the body's fields directly when it steps.
 * OnCreate must come before enabling, since it looks up the world that the later calls use.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace Engine {

void Rigidbody2D::Describe(TypeBuilder<Rigidbody2D>& type) {
    type.Field("simulated", &Rigidbody2D::_simulated)
        .Field("gravityScale", &Rigidbody2D::_gravityScale)
        .Field("bodyType", &Rigidbody2D::_bodyType);
}

Rigidbody2D::~Rigidbody2D() {
    // Covers a body destroyed while still registered, which would otherwise leave the world with a
    // dangling pointer.
    if (_world && _slot.registered) _world->RemoveBody(*this);
}

void Rigidbody2D::OnCreate() {
    _world = &PhysicsSystem::For(GetGameObject().GetScene().GetRuntime()).World2D();
    _slot.order = _world->NextOrder();
}

void Rigidbody2D::OnEnable() { _world->AddBody(*this); }

void Rigidbody2D::OnDisable() { _world->RemoveBody(*this); }

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    _bodyType = type;
    // The step skips static bodies without touching their velocity, so an old one would come back
    // to life on a later switch to Dynamic or Kinematic.
    if (type == RigidbodyType2D::Static) _velocity = Vector2(0);
}

TAPEWISE_REGISTER_ENUM(Engine::RigidbodyType2D, {{"Dynamic", Engine::RigidbodyType2D::Dynamic},
                                                  {"Kinematic", Engine::RigidbodyType2D::Kinematic},
                                                  {"Static", Engine::RigidbodyType2D::Static}});
TAPEWISE_REGISTER_COMPONENT(Engine::Rigidbody2D);

}  // namespace Engine
