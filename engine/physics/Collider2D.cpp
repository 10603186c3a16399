/*
 * Flattens an object's 3D transform into the XY plane and expresses the 2D box as a thin 3D
 * oriented box, so the shared box geometry can handle it. OnCreate must come before enabling,
 * because OnEnable and OnDisable use the world pointer unchecked. The nearest enabled body is
 * looked up through the parents and cached per body epoch.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace Engine {

void Collider2D::Describe(TypeBuilder<Collider2D>& type) {
    type.Field("isTrigger", &Collider2D::_isTrigger).Field("offset", &Collider2D::_offset);
}

Collider2D::~Collider2D() {
    // Keeps the registry from holding a raw pointer to a destroyed collider.
    if (_world && _slot.registered) _world->ForgetCollider(*this);
}

void Collider2D::OnCreate() {
    _world = &PhysicsSystem::For(GetGameObject().GetScene().GetRuntime()).World2D();
    _slot.order = _world->NextOrder();
}

void Collider2D::OnEnable() { _world->AddCollider(*this); }

void Collider2D::OnDisable() { _world->RemoveCollider(*this); }

int Collider2D::Layer() const { return GetGameObject().Layer(); }

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    const uint32_t epoch = _world ? _world->BodyEpoch() : 0;
    // Epoch 0 is never a hit, so a collider without a world searches each time.
    if (epoch != 0 && _bodyEpoch == epoch) return _body.Get();
    Rigidbody2D* found = nullptr;
    for (const Transform* t = &GetTransform(); t && !found; t = t->Parent()) {
        for (const auto& component : t->GetGameObject().Components()) {
            auto* body = dynamic_cast<Rigidbody2D*>(component.get());
            if (body && body->IsAlive() && body->IsActiveAndEnabled()) {
                found = body;
                break;
            }
        }
    }
    _body = Ref<Rigidbody2D>(found);
    _bodyEpoch = epoch;
    return found;
}

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& type) {
    type.Base<Collider2D>().NonNegativeField("size", &BoxCollider2D::_size);
}

Geometry::WorldShape BoxCollider2D::WorldShape() const {
    const Transform& t = GetTransform();
    const Vector3 center = t.TransformPoint(Vector3(Offset(), 0.0f));
    const Vector3 scale = glm::abs(t.LossyScale());
    // Only the turn about Z counts: where the object's X axis points within the plane.
    const Vector3 right = t.Rotation() * Math::RIGHT;
    Vector2 x(right.x, right.y);
    const float length = glm::length(x);
    // A tilt shortens the projected axis; normalizing keeps only its direction. Turned 60 degrees
    // about Y, the axis has length 0.5 in the plane and becomes (1, 0) again. Turned 90 degrees it
    // has none, and the fallback avoids dividing by zero.
    x = length > 1e-6f ? x / length : Vector2(1, 0);
    Geometry::Obb box;
    // Every 2D box spans the same thin slab z in [0, 0.5]: the box tests then reduce to the plane,
    // and the slab stays within one layer of grid cells.
    box.center = Vector3(center.x, center.y, 0.25f);
    box.axes[0] = Vector3(x, 0.0f);
    // The first axis turned a quarter: (0.6, 0.8) gives (-0.8, 0.6). Built this way, the axes stay
    // perpendicular however the object is tilted.
    box.axes[1] = Vector3(-x.y, x.x, 0.0f);
    box.axes[2] = Math::FORWARD;
    // Size (4, 2) under scale (0.5, 3) gives half extents 1 and 3.
    box.half = Vector3(0.5f * std::abs(_size.x) * scale.x, 0.5f * std::abs(_size.y) * scale.y, 0.25f);
    return Geometry::MakeBox(box);
}

TAPEWISE_REGISTER_COMPONENT(Engine::BoxCollider2D);

}  // namespace Engine
