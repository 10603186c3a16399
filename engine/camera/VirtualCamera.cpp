/*
 * Moves a camera's transform toward a followed position and an aim, then derives a separate,
 * shaken pose from it. Enabling adds the camera to the CameraRig system and disabling removes it;
 * in between, UpdateState does the work, and _hasState tells it whether to jump or to damp.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/camera/CameraRig.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace {
// Damping in seconds means "99% of the gap closed after that long", whatever the frame rate.
constexpr float LN_ONE_HUNDRED = 4.6051702f;

// The exponential makes the result independent of how time is sliced. With 1 second of damping, a
// 0.5 second step closes 90% of the gap, and a second one closes 90% of the rest, which leaves 1%.
float DampFraction(float dampingSeconds, float deltaTime) {
    if (dampingSeconds <= 0) return 1.0f;
    if (deltaTime <= 0) return 0.0f;
    return 1.0f - std::exp(-deltaTime * LN_ONE_HUNDRED / dampingSeconds);
}
}  // namespace

void VirtualCamera::SetNoiseSeed(int seed) {
    _noiseSeed = seed;
    ReseedNoise();
}

void VirtualCamera::ReseedNoise() {
    const uint64_t runtimeSeed = Runtime::Get().Settings().seed;
    // Folds both halves of the 64-bit runtime seed in, so a change in either half changes the
    // shake.
    _noise.Reseed(uint32_t(_noiseSeed) ^ uint32_t(runtimeSeed) ^ uint32_t(runtimeSeed >> 32));
}

void VirtualCamera::OnCreate() { ReseedNoise(); }

void VirtualCamera::OnEnable() {
    _hasState = false;
    Runtime::Get().GetSystem<CameraRig>().Add(*this);
}

void VirtualCamera::OnDisable() { Runtime::Get().GetSystem<CameraRig>().Remove(*this); }

void VirtualCamera::UpdateState(float deltaTime) {
    Transform& transform = GetTransform();
    Vector3 position = transform.Position();
    Quaternion rotation = transform.Rotation();
    const bool snap = !_hasState;
    _hasState = true;

    if (const Transform* follow = _follow.Get()) {
        const Vector3 desired = follow->Position() + _followOffset;
        position = snap ? desired : position + (desired - position) * DampFraction(_positionDamping, deltaTime);
        transform.SetPosition(position);
    }
    if (const Transform* lookAt = _lookAt.Get()) {
        // Aims from the position just reached, not from where the camera stood before the follow
        // step.
        const Vector3 toTarget = lookAt->Position() - position;
        // A target on top of the camera gives no direction: keep the aim until it moves off.
        if (glm::dot(toTarget, toTarget) > 1e-10f) {
            const Quaternion desired = Math::LookRotation(toTarget);
            rotation = snap ? desired : Math::Slerp(rotation, desired, DampFraction(_aimDamping, deltaTime));
            transform.SetRotation(rotation);
        }
    }

    // Advances even at zero amplitude, so raising the gain later joins a profile that is already
    // running.
    _noise.Advance(deltaTime, _frequencyGain);
    _statePosition = position;
    _stateRotation = rotation;
    if (_amplitudeGain != 0) {
        // The offset is turned by the unshaken rotation, so it acts along the camera's own axes.
        _statePosition += rotation * _noise.PositionOffset(_amplitudeGain);
        _stateRotation = glm::normalize(rotation * Math::Euler(_noise.RotationOffset(_amplitudeGain)));
    }
}

void VirtualCamera::Describe(TypeBuilder<VirtualCamera>& type) {
    type.Field("_priority", &VirtualCamera::_priority)
        .Field("_follow", &VirtualCamera::_follow)
        .Field("_followOffset", &VirtualCamera::_followOffset)
        .Field("_lookAt", &VirtualCamera::_lookAt)
        .Field("_positionDamping", &VirtualCamera::_positionDamping)
        .Field("_aimDamping", &VirtualCamera::_aimDamping)
        .Field("_amplitudeGain", &VirtualCamera::_amplitudeGain)
        .Field("_frequencyGain", &VirtualCamera::_frequencyGain)
        .Field("_noiseSeed", &VirtualCamera::_noiseSeed)
        .Field("_blendInTime", &VirtualCamera::_blendInTime);
}

}  // namespace Engine

TAPEWISE_REGISTER_COMPONENT(Engine::VirtualCamera);
