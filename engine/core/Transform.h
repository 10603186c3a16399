#pragma once
// Transform: where a game object is. Local position, rotation and scale relative to the parent;
// world values are derived through the parent chain. Children keep their order (the hierarchy
// order every lookup walks). A transform lives and dies with its game object.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class GameObject;

class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : _gameObject(&owner) {}
    ~Transform() override;

    GameObject& GetGameObject() const { return *_gameObject; }

    // World space.
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    // World scale along the local axes (exact for uniform or axis-aligned scales).
    Vector3 LossyScale() const;

    // Relative to the parent.
    const Vector3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& position) { _localPosition = position; }
    const Quaternion& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& rotation) { _localRotation = glm::normalize(rotation); }
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& scale) { _localScale = scale; }
    // Translation * rotation * scale: the local values as one matrix.
    Matrix4 LocalMatrix() const;

    Vector3 Forward() const { return Rotation() * Math::FORWARD; }
    Vector3 Up() const { return Rotation() * Math::UP; }
    Vector3 Right() const { return Rotation() * Math::RIGHT; }
    // Turns the transform so its forward points at target, keeping up as close to worldUp as possible.
    void LookAt(const Vector3& target, const Vector3& worldUp = Math::UP);

    Matrix4 LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(Rotation()) * world; }

    Transform* Parent() const { return _parent; }
    // Re-parents under parent (nullptr: a root of the scene), appended as its last child. With
    // worldPositionStays the world position, rotation and scale are kept, otherwise the local ones.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return int(_children.size()); }
    Transform& GetChild(int index) const { return *_children[size_t(index)]; }
    const std::vector<Transform*>& Children() const { return _children; }
    int SiblingIndex() const;
    bool IsChildOf(const Transform& ancestor) const;

private:
    friend class GameObject;
    friend class Scene;
    friend class Runtime;
    // Hierarchy edits without the scene bookkeeping (the scene keeps its root list itself).
    void DetachFromParent();
    void AttachTo(Transform* parent, int index = -1);

    GameObject* _gameObject;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{0};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1};
};

}  // namespace Engine
