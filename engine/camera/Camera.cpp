/*
 * Converts between screen pixels and world space using the camera's transform, vertical field of
 * view and the screen size, builds the renderer's matrices, and tracks which enabled camera is the
 * main one. Enabling a camera adds it to the registry and disabling removes it. Camera::Main()
 * asks that registry, which searches its list only when the cached choice no longer qualifies.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/device/Screen.h"

namespace Engine {

namespace {
bool QualifiesAsMain(const Camera& camera) {
    return camera.IsActiveAndEnabled() && camera.GetGameObject().CompareTag(Camera::MAIN_CAMERA_TAG);
}
}  // namespace

Camera* Camera::Main() { return Runtime::Get().GetSystem<CameraRegistry>().Main(); }

Vector2 Camera::PixelSize() const { return Runtime::Get().GetSystem<ScreenSystem>().Size(); }

float Camera::Aspect() const {
    const Vector2 size = PixelSize();
    return size.y > 0 ? size.x / size.y : 1.0f;
}

Ray Camera::ScreenPointToRay(Vector2 pixels) const {
    const Vector2 size = PixelSize();
    // Half the view's height one unit ahead: 60 degrees gives tan 30, about 0.577. The aspect
    // widens it for x.
    const float tanHalf = std::tan(0.5f * _fieldOfView * Math::DEG_TO_RAD);
    // Maps 0..width to -1..1: pixel 480 of 1920 gives -0.5. A screen without size gives 0, the
    // centre, instead of dividing by zero.
    const float ndcX = size.x > 0 ? pixels.x / size.x * 2.0f - 1.0f : 0.0f;
    const float ndcY = size.y > 0 ? pixels.y / size.y * 2.0f - 1.0f : 0.0f;
    // The point on the plane one unit ahead, in camera space; scaled to the near plane for the origin.
    const Vector3 local(ndcX * tanHalf * Aspect(), ndcY * tanHalf, 1.0f);
    const Transform& transform = GetTransform();
    const Quaternion rotation = transform.Rotation();
    Ray ray;
    // local has z = 1, so scaling it by the near distance puts the origin on the near plane, not
    // at the camera's position.
    ray.origin = transform.Position() + rotation * (local * _nearClipPlane);
    ray.direction = glm::normalize(rotation * local);
    return ray;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Transform& transform = GetTransform();
    const Vector3 local = glm::inverse(transform.Rotation()) * (world - transform.Position());
    const Vector2 size = PixelSize();
    const float tanHalf = std::tan(0.5f * _fieldOfView * Math::DEG_TO_RAD);
    // A point on the camera's plane has no screen position: park it at the centre.
    if (std::abs(local.z) < 1e-7f) return {size.x * 0.5f, size.y * 0.5f, local.z};
    // Undoes ScreenPointToRay's mapping. Behind the camera local.z is negative and flips both
    // signs, so x and y come out mirrored through the centre; check z before using them.
    const float ndcX = local.x / (local.z * tanHalf * Aspect());
    const float ndcY = local.y / (local.z * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * size.x, (ndcY + 1.0f) * 0.5f * size.y, local.z};
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    const Matrix4 cameraToWorld = glm::translate(Matrix4(1.0f), transform.Position()) * glm::mat4_cast(transform.Rotation());
    // Our cameras look along +Z; OpenGL's view space looks down -Z: flip Z after the inverse.
    return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

Matrix4 Camera::ProjectionMatrix() const {
    return glm::perspective(_fieldOfView * Math::DEG_TO_RAD, Aspect(), _nearClipPlane, _farClipPlane);
}

void Camera::OnEnable() { Runtime::Get().GetSystem<CameraRegistry>().Add(*this); }

void Camera::OnDisable() { Runtime::Get().GetSystem<CameraRegistry>().Remove(*this); }

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.Field("_fieldOfView", &Camera::_fieldOfView)
        .Field("_nearClipPlane", &Camera::_nearClipPlane)
        .Field("_farClipPlane", &Camera::_farClipPlane);
}

CameraRegistry::CameraRegistry(Runtime&) {}

void CameraRegistry::Add(Camera& camera) {
    // A camera added twice keeps its first place in the list, which decides who is found first in
    // Main().
    for (const Ref<Camera>& known : _cameras)
        if (known.Get() == &camera) return;
    _cameras.emplace_back(camera);
}

void CameraRegistry::Remove(Camera& camera) {
    // References to cameras that no longer exist are swept out in the same pass.
    _cameras.erase(std::remove_if(_cameras.begin(), _cameras.end(),
                                  [&](const Ref<Camera>& known) { return !known.IsValid() || known.Get() == &camera; }),
                   _cameras.end());
    if (_main.Get() == &camera) _main.Reset();
}

Camera* CameraRegistry::Main() {
    if (Camera* cached = _main.Get(); cached && QualifiesAsMain(*cached)) return cached;
    _main.Reset();
    for (const Ref<Camera>& known : _cameras)
        if (Camera* camera = known.Get(); camera && QualifiesAsMain(*camera)) {
            _main = known;
            return camera;
        }
    return nullptr;
}

}  // namespace Engine

TAPEWISE_REGISTER_COMPONENT(Engine::Camera);
