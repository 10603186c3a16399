/*
 * Keeps only local values and works out world values by walking up the parent chain on each call,
 * so a parent's change shows in its descendants with nothing to refresh, at a cost that grows with
 * depth. World setters go the other way, carrying the given value into the parent's space and
 * storing it as local. Re-parenting lets the scene change the links and can then restore the world
 * values against the new parent.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Engine {

Transform::~Transform() = default;

Vector3 Transform::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vector3& position) {
    _localPosition = _parent ? _parent->InverseTransformPoint(position) : position;
}

Quaternion Transform::Rotation() const {
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    const Quaternion r = glm::normalize(rotation);
    // World rotation is parent * local, so the parent's inverse goes on the left; swapping the
    // factors would give another rotation.
    _localRotation = _parent ? glm::normalize(glm::inverse(_parent->Rotation()) * r) : r;
}

Vector3 Transform::LossyScale() const { return _parent ? _parent->LossyScale() * _localScale : _localScale; }

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 direction = target - Position();
    if (glm::length(direction) > 1e-6f) SetRotation(Math::LookRotation(direction, worldUp));
}

Matrix4 Transform::LocalMatrix() const {
    return glm::translate(Matrix4(1), _localPosition) * glm::mat4_cast(_localRotation) * glm::scale(Matrix4(1), _localScale);
}

Matrix4 Transform::LocalToWorldMatrix() const {
    const Matrix4 local = LocalMatrix();
    return _parent ? _parent->LocalToWorldMatrix() * local : local;
}

Matrix4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vector3 Transform::TransformPoint(const Vector3& local) const {
    const Vector3 p = _localRotation * (_localScale * local) + _localPosition;
    return _parent ? _parent->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Vector3 p = _parent ? _parent->InverseTransformPoint(world) : world;
    // Undoes TransformPoint backwards: translation, rotation, then scale. With local position
    // (1,0,0), no rotation and scale 2, world x 5 becomes 4, then 2.
    const Vector3 unrotated = glm::inverse(_localRotation) * (p - _localPosition);
    // An axis scaled to 0 maps every local value to the same place, so 0 is returned instead of
    // dividing.
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, _localScale.x), safeDiv(unrotated.y, _localScale.y), safeDiv(unrotated.z, _localScale.z)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    assert((!parent || !parent->IsChildOf(*this)) && "SetParent: a transform cannot become a child of its own descendant");
    // IsChildOf counts the transform itself, so this refuses self-parenting too; a cycle would
    // make the walks up the parents endless. The check still holds where asserts are compiled out.
    if (parent && parent->IsChildOf(*this)) return;
    // Read before Reparent, because these values are derived through the old parent.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();
    _gameObject->GetScene().Reparent(*_gameObject, parent);
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        const Vector3 parentScale = _parent ? _parent->LossyScale() : Vector3(1);
        // World scale 6 under a parent scale of 2 gives local 3; a parent axis of 0 leaves the
        // world value as the local one.
        auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : v; };
        _localScale = {safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y), safeDiv(scale.z, parentScale.z)};
    }
    _gameObject->RefreshActiveInHierarchy();
}

int Transform::SiblingIndex() const {
    if (!_parent) return _gameObject->GetScene().RootIndexOf(*_gameObject);
    auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return int(it - _parent->_children.begin());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    _parent = nullptr;
}

// Leaves any old parent's list untouched, so DetachFromParent has to come first. With 3 children,
// index 3 inserts at the end, while -1 or 4 appends.
void Transform::AttachTo(Transform* parent, int index) {
    _parent = parent;
    if (!parent) return;
    auto& siblings = parent->_children;
    if (index < 0 || index > int(siblings.size())) siblings.push_back(this);
    else siblings.insert(siblings.begin() + index, this);
}

}  // namespace Engine
