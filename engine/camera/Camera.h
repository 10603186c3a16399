#pragma once
// engine_camera: cameras and the rig that drives them, and the cut-scene player.
// - Camera: a view into the world (field of view, clip planes, aspect from the screen): screen
//   points to rays and back, view and projection matrices. Camera::Main() is the one the game
//   casts taps from.
// - VirtualCamera: where a camera would like to be (follow target and offset, look-at target,
//   damping, noise) and how much it wants to be live (priority).
// - CameraRig: a system that makes the highest-priority virtual camera live, blends
//   between live cameras and writes the main camera's transform after LateUpdate.
// - CutscenePlayer and Timeline: a timeline of camera, activation and transform clips, played
//   when the player's object is activated, ending with a scene-bound call.
//
// Screen points are pixels with the origin at the bottom left (the touch list's convention); the
// screen size is the input system's. The camera looks along its transform's forward (+Z).

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace Engine {

template <class T>
class TypeBuilder;
class Runtime;

class Camera : public Component {
public:
    // The tag that marks the main camera's object.
    static constexpr std::string_view MAIN_CAMERA_TAG = "MainCamera";

    // The first enabled camera on an active object tagged "MainCamera" in the loaded scenes, or
    // nullptr. Cached: cheap when it has not changed; never a destroyed or disabled camera.
    static Camera* Main();

    // Vertical field of view in degrees (default 60).
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    // Distance of the near clip plane in world units (default 0.3).
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance) { _nearClipPlane = distance; }
    // Distance of the far clip plane in world units (default 1000).
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance) { _farClipPlane = distance; }

    // The screen size in pixels (the input system's), and width / height.
    Vector2 PixelSize() const;
    float Aspect() const;

    // The ray from the near plane through a screen point (pixels, origin bottom left); unit direction.
    Ray ScreenPointToRay(Vector2 pixels) const;
    // Where a world point shows on the screen: x, y in pixels (origin bottom left), z its depth in
    // world units along the camera's forward (negative: behind the camera).
    Vector3 WorldToScreenPoint(const Vector3& world) const;

    // World to view space, for the renderer: view space is OpenGL's (the camera looks down -Z,
    // +Y up, +X right). Scale on the camera's transform is ignored.
    Matrix4 ViewMatrix() const;
    // View to clip space (OpenGL's, depth -1..1) with this camera's field of view, aspect and planes.
    Matrix4 ProjectionMatrix() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Camera>& type);

private:
    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
};

// The enabled cameras, in the order they were enabled, and the cached main one. Cameras register
// themselves; Camera::Main() asks here. Takes no frame step.
class CameraRegistry final : public System {
public:
    explicit CameraRegistry(Runtime& runtime);

    void Add(Camera& camera);
    void Remove(Camera& camera);
    // See Camera::Main().
    Camera* Main();

private:
    std::vector<Ref<Camera>> _cameras;
    Ref<Camera> _main;
};

}  // namespace Engine
