/*
 * Registers a walkable rectangle with the scene's NavSystem while enabled; each setter stores its
 * value and marks the shared ground dirty, so several changes in a row cost one bake.
 */
#include "engine/nav/NavSurface.h"

#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavSystem.h"

namespace Engine {

namespace {
// The object's axis flattened onto the ground, or fallback when it points straight up or down.
Vector2 FlatAxis(const Vector3& axis, const Vector2& fallback) {
    const Vector2 flat{axis.x, axis.z};
    const float length = glm::length(flat);
    return length > 1e-6f ? flat / length : fallback;
}
}  // namespace

void NavSurface::Describe(TypeBuilder<NavSurface>& type) {
    type.NonNegativeField("_size", &NavSurface::_size)
        .Field("_center", &NavSurface::_center)
        .NonNegativeField("_cellSize", &NavSurface::_cellSize)
        .NonNegativeField("_agentRadius", &NavSurface::_agentRadius)
        .NonNegativeField("_agentHeight", &NavSurface::_agentHeight);
}

void NavSurface::SetSize(const Vector3& size) {
    _size = size;
    Rebake();
}

void NavSurface::SetCenter(const Vector3& center) {
    _center = center;
    Rebake();
}

void NavSurface::SetCellSize(float cellSize) {
    _cellSize = cellSize;
    Rebake();
}

void NavSurface::SetAgentRadius(float radius) {
    _agentRadius = radius;
    Rebake();
}

void NavSurface::SetAgentHeight(float height) {
    _agentHeight = height;
    Rebake();
}

NavRect NavSurface::WorldRect() const {
    const Transform& t = GetTransform();
    const Vector3 scale = t.LossyScale();
    NavRect rect;
    rect.center = t.TransformPoint(_center);
    // halfSize.y holds the Z extent: size.z 10 at scale -2 gives 10, as abs drops the mirroring.
    rect.halfSize = Vector2(std::abs(_size.x * scale.x), std::abs(_size.z * scale.z)) * 0.5f;
    rect.axisX = FlatAxis(t.Right(), {1, 0});
    rect.axisZ = FlatAxis(t.Forward(), {0, 1});
    return rect;
}

void NavSurface::Rebake() {
    // Null until the first OnEnable, which marks the ground dirty itself, so skipping here loses
    // no change.
    if (_system) _system->MarkDirty();
}

void NavSurface::OnEnable() {
    _system = &NavSystem::For(*this);
    _system->AddSurface(*this);
}

void NavSurface::OnDisable() {
    // A bake resets this count only for surfaces still registered, so one that leaves has to clear
    // its own.
    _walkableCells = -1;
    if (_system) _system->RemoveSurface(*this);
}

void NavSurface::Start() {
    // Does nothing when another surface's Start has already baked and nothing was marked dirty
    // since.
    if (_system) _system->BakeIfNeeded();
}

}  // namespace Engine

TAPEWISE_REGISTER_COMPONENT(Engine::NavSurface);
