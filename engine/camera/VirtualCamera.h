#pragma once
// VirtualCamera: a camera position the rig can make live. Each frame, in the rig step, it moves
// its own transform toward where it wants to be: its follow target's position plus the follow
// offset (world space), turned to look at its look-at target; each with its own damping. Without
// a follow target it stays where it was put; without a look-at target it keeps the rotation it was
// given. The noise (the built-in shake profile scaled by two gains) is added on top for the rig
// only, so the transform itself never shakes.
//
// Everything game code writes during a frame (offset, priority, gains, targets) shows in the
// same frame's rig step, which runs after LateUpdate.

#include <cstdint>

#include "engine/camera/CameraNoise.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Engine {

template <class T>
class TypeBuilder;
class CameraRig;

class VirtualCamera : public Component {
public:
    // The highest effective priority among enabled virtual cameras is live (default 10).
    int Priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }
    // Added to the priority while cut-scene clips hold this camera (0 when none does).
    int PriorityBoost() const { return _priorityBoost; }
    void AddPriorityBoost(int boost) { _priorityBoost += boost; }
    // Priority plus boost: what the rig compares.
    int EffectivePriority() const { return _priority + _priorityBoost; }

    // The transform followed; absent: the camera stays where it is.
    const Ref<Transform>& Follow() const { return _follow; }
    void SetFollow(Ref<Transform> target) { _follow = target; }
    // Where the camera keeps itself from the follow target, world space, world units (default 0, 0, -10).
    const Vector3& FollowOffset() const { return _followOffset; }
    void SetFollowOffset(const Vector3& offset) { _followOffset = offset; }
    // The transform looked at; absent: the camera keeps the rotation it has.
    const Ref<Transform>& LookAt() const { return _lookAt; }
    void SetLookAt(Ref<Transform> target) { _lookAt = target; }

    // Seconds to close 99% of a gap in position / aim; 0 (default): none, the camera is always there.
    float PositionDamping() const { return _positionDamping; }
    void SetPositionDamping(float seconds) { _positionDamping = seconds; }
    float AimDamping() const { return _aimDamping; }
    void SetAimDamping(float seconds) { _aimDamping = seconds; }

    // Noise gains: amplitude scales the shake's size, frequency its speed (both default 0: no shake).
    float AmplitudeGain() const { return _amplitudeGain; }
    void SetAmplitudeGain(float gain) { _amplitudeGain = gain; }
    float FrequencyGain() const { return _frequencyGain; }
    void SetFrequencyGain(float gain) { _frequencyGain = gain; }
    // The noise seed (mixed with the runtime's seed); setting it restarts the profile.
    int NoiseSeed() const { return _noiseSeed; }
    void SetNoiseSeed(int seed);

    // Seconds the rig blends when this camera goes live; negative (default): the rig's default.
    float BlendInTime() const { return _blendInTime; }
    void SetBlendInTime(float seconds) { _blendInTime = seconds; }

    // Where the rig would put the main camera for this camera this frame, noise included.
    const Vector3& StatePosition() const { return _statePosition; }
    const Quaternion& StateRotation() const { return _stateRotation; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<VirtualCamera>& type);

private:
    friend class CameraRig;
    // The rig's step: follow, aim and shake for deltaTime seconds; snaps (no damping) on the first
    // update after being enabled.
    void UpdateState(float deltaTime);
    void ReseedNoise();

    int _priority = 10;
    Ref<Transform> _follow;
    Vector3 _followOffset{0, 0, -10};
    Ref<Transform> _lookAt;
    float _positionDamping = 0;
    float _aimDamping = 0;
    float _amplitudeGain = 0;
    float _frequencyGain = 0;
    int _noiseSeed = 1;
    float _blendInTime = -1;

    int _priorityBoost = 0;
    uint64_t _enableOrder = 0;  // the rig's counter when this camera was last enabled
    bool _hasState = false;
    CameraNoise _noise;
    Vector3 _statePosition{0};
    Quaternion _stateRotation{1, 0, 0, 0};
};

}  // namespace Engine
