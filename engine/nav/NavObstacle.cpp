/*
 * Registers a box with the scene's NavSystem while enabled and hands it over in world space at
 * each bake; a new centre or size only marks the ground dirty.
 */
#include "engine/nav/NavObstacle.h"

#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavSystem.h"

namespace Engine {

void NavObstacle::Describe(TypeBuilder<NavObstacle>& type) {
    type.Field("_center", &NavObstacle::_center).NonNegativeField("_size", &NavObstacle::_size);
}

void NavObstacle::SetCenter(const Vector3& center) {
    _center = center;
    if (_system) _system->MarkDirty();
}

void NavObstacle::SetSize(const Vector3& size) {
    _size = size;
    if (_system) _system->MarkDirty();
}

NavBox NavObstacle::WorldBox() const {
    const Transform& t = GetTransform();
    NavBox box;
    box.center = t.TransformPoint(_center);
    // abs keeps a mirrored object's box positive: size 2 at scale -3 gives half size 3.
    box.halfSize = glm::abs(_size * t.LossyScale()) * 0.5f;
    const Vector3 right = t.Right(), forward = t.Forward();
    const Vector2 ax{right.x, right.z}, az{forward.x, forward.z};
    // Tilt shortens a flattened axis, so it is normalized again; normalizing a zero one would give
    // NaN.
    box.axisX = glm::length(ax) > 1e-6f ? glm::normalize(ax) : Vector2(1, 0);
    box.axisZ = glm::length(az) > 1e-6f ? glm::normalize(az) : Vector2(0, 1);
    return box;
}

void NavObstacle::OnEnable() {
    _system = &NavSystem::For(*this);
    _system->AddObstacle(*this);
}

void NavObstacle::OnDisable() {
    if (_system) _system->RemoveObstacle(*this);
}

}  // namespace Engine

TAPEWISE_REGISTER_COMPONENT(Engine::NavObstacle);
