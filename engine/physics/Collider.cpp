/*
 * Gives a collider its world-space shape and ties it to its runtime's physics world. OnCreate has
 * to run first: it fetches the world pointer, which OnEnable and OnDisable use without a check,
 * and the number the registry sorts by. WorldShape is worked out from the transform on every call,
 * so only shape settings have to tell the world they changed. The body lookup walks up the parents
 * and is kept until the world's body epoch moves on.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

void Collider::Describe(TypeBuilder<Collider>& type) {
    type.Field("isTrigger", &Collider::_isTrigger).Field("center", &Collider::_center).Field("queryOnly", &Collider::_queryOnly);
}

Collider::~Collider() {
    // The registry holds raw pointers, so a collider that dies while still registered must be
    // taken out here or its entry would dangle.
    if (_world && _slot.registered) _world->ForgetCollider(*this);
}

void Collider::OnCreate() {
    _world = &PhysicsSystem::For(GetGameObject().GetScene().GetRuntime()).World();
    _slot.order = _world->NextOrder();
}

void Collider::OnEnable() { _world->AddCollider(*this); }

void Collider::OnDisable() { _world->RemoveCollider(*this); }

void Collider::SetQueryOnly(bool queryOnly) {
    if (queryOnly == _queryOnly) return;
    // Before OnCreate there is no world and no contact to end, so the flag is simply stored.
    // Afterwards the world makes the switch.
    if (_world) _world->SetQueryOnly(*this, queryOnly);
    else _queryOnly = queryOnly;
}

void Collider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (_world) _world->MarkShapesChanged();
}

int Collider::Layer() const { return GetGameObject().Layer(); }

Rigidbody* Collider::AttachedRigidbody() const {
    const uint32_t epoch = _world ? _world->BodyEpoch() : 0;
    // A cached "no body" counts as an answer too. Epoch 0 never matches, so without a world the
    // search runs each time.
    if (epoch != 0 && _bodyEpoch == epoch) return _body.Get();
    Rigidbody* found = nullptr;
    for (const Transform* t = &GetTransform(); t && !found; t = t->Parent()) {
        for (const auto& component : t->GetGameObject().Components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            // A disabled body does not end the search: an enabled one further along the list or on
            // a parent can still be found.
            if (body && body->IsAlive() && body->IsActiveAndEnabled()) {
                found = body;
                break;
            }
        }
    }
    _body = Ref<Rigidbody>(found);
    _bodyEpoch = epoch;
    return found;
}

namespace {
struct Placement {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;  // absolute
};

Placement PlacementOf(const Transform& t, const Vector3& center) {
    // The centre goes through the whole transform, mirroring included. Sizes take the absolute
    // scale, so a scale of -2 still gives a positive extent.
    return {t.TransformPoint(center), t.Rotation(), glm::abs(t.LossyScale())};
}
}  // namespace

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    type.Base<Collider>().NonNegativeField("size", &BoxCollider::_size);
}

void BoxCollider::SetSize(const Vector3& size) {
    _size = size;
    ShapeChanged();
}

Geometry::WorldShape BoxCollider::WorldShape() const {
    const Placement p = PlacementOf(GetTransform(), Center());
    Geometry::Obb box;
    box.center = p.position;
    box.axes[0] = p.rotation * Math::RIGHT;
    box.axes[1] = p.rotation * Math::UP;
    box.axes[2] = p.rotation * Math::FORWARD;
    // Size (2, 1, 1) under scale (1, -3, 1) gives half extents (1, 1.5, 0.5).
    box.half = 0.5f * glm::abs(_size) * p.scale;
    return Geometry::MakeBox(box);
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    type.Base<Collider>().NonNegativeField("radius", &SphereCollider::_radius);
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

Geometry::WorldShape SphereCollider::WorldShape() const {
    const Placement p = PlacementOf(GetTransform(), Center());
    const float scale = std::max({p.scale.x, p.scale.y, p.scale.z});
    // A sphere is a capsule whose two ends coincide, so it needs no shape kind of its own. Radius
    // 0.5 under scale (1, 2, 3) becomes 1.5.
    return Geometry::MakeCapsule({p.position, p.position, std::abs(_radius) * scale});
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type) {
    type.Base<Collider>()
        .NonNegativeField("radius", &CapsuleCollider::_radius)
        .NonNegativeField("height", &CapsuleCollider::_height)
        .Field("axis", &CapsuleCollider::_axis);
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetAxis(CapsuleAxis axis) {
    _axis = axis;
    ShapeChanged();
}

Geometry::WorldShape CapsuleCollider::WorldShape() const {
    const Placement p = PlacementOf(GetTransform(), Center());
    static const Vector3 AXES[3] = {Math::RIGHT, Math::UP, Math::FORWARD};
    // An axis value outside the enum would otherwise index past AXES.
    const int k = std::clamp(int(_axis), 0, 2);
    const Vector3 direction = p.rotation * AXES[k];
    // The two other axes, wrapping round: for Y (k = 1) they are Z (2) and X (0).
    const float radius = std::abs(_radius) * std::max(p.scale[(k + 1) % 3], p.scale[(k + 2) % 3]);
    // The caps take one radius at each end. Height 2 and radius 0.5 leave a half segment of 0.5;
    // height 0.5 would leave -0.25, which becomes 0, a sphere.
    const float halfSegment = std::max(0.0f, 0.5f * std::abs(_height) * p.scale[k] - radius);
    return Geometry::MakeCapsule({p.position - direction * halfSegment, p.position + direction * halfSegment, radius});
}

TAPEWISE_REGISTER_ENUM(Engine::CapsuleAxis, {{"X", Engine::CapsuleAxis::X}, {"Y", Engine::CapsuleAxis::Y}, {"Z", Engine::CapsuleAxis::Z}});
TAPEWISE_REGISTER_COMPONENT(Engine::BoxCollider);
TAPEWISE_REGISTER_COMPONENT(Engine::SphereCollider);
TAPEWISE_REGISTER_COMPONENT(Engine::CapsuleCollider);

}  // namespace Engine
