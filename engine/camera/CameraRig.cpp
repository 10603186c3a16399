/*
 * Drives the main camera from the virtual cameras. Each step updates the enabled ones, picks the
 * live one, starts or advances a blend when needed, adds any punch and writes the result to the
 * main camera's transform, then tells the observer if the report changed. The unpunched result is
 * kept between steps, so a later blend can start from it even when the camera it came from is
 * gone.
 */
#include "engine/camera/CameraRig.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace {
// Smoothstep for u in 0..1: flat at both ends, so motion starts and stops gently. 0.25 gives about
// 0.16, 0.5 gives 0.5.
float EaseInOut(float u) { return u * u * (3.0f - 2.0f * u); }
}  // namespace

CameraRig::CameraRig(Runtime& runtime) : _runtime(&runtime) { runtime.AddStep(FrameStep::CameraRig, this); }

void CameraRig::Add(VirtualCamera& camera) {
    // Enabling again gives a known camera a fresh, higher order instead of a second entry, so it
    // wins ties against cameras of equal priority enabled earlier.
    camera._enableOrder = ++_enableCounter;
    for (Entry& entry : _cameras)
        if (entry.camera.Get() == &camera) {
            entry.order = camera._enableOrder;
            return;
        }
    _cameras.push_back({Ref<VirtualCamera>(camera), camera._enableOrder});
}

void CameraRig::Remove(VirtualCamera& camera) {
    _cameras.erase(std::remove_if(_cameras.begin(), _cameras.end(),
                                  [&](const Entry& entry) { return !entry.camera.IsValid() || entry.camera.Get() == &camera; }),
                   _cameras.end());
}

VirtualCamera* CameraRig::Live() const { return _live.Get(); }

float CameraRig::BlendWeight() const {
    if (!_blending || _blendDuration <= 0) return 1.0f;
    return EaseInOut(std::clamp(_blendElapsed / _blendDuration, 0.0f, 1.0f));
}

void CameraRig::Punch(const Vector3& offset, float seconds) {
    _punchOffset = offset;
    _punchElapsed = 0;
    // Zero or negative seconds leave elapsed equal to duration, so IsPunching() is false at once
    // and a running punch ends.
    _punchDuration = std::max(seconds, 0.0f);
}

void CameraRig::SetObserver(ICameraRigObserver* observer) {
    _observer = observer;
    // Forgetting that a report was made lets the new observer hear the current state even if
    // nothing has changed since the last report.
    _reported = false;
}

VirtualCamera* CameraRig::PickLive() {
    VirtualCamera* best = nullptr;
    uint64_t bestOrder = 0;
    for (const Entry& entry : _cameras) {
        VirtualCamera* camera = entry.camera.Get();
        if (!camera || !camera->IsActiveAndEnabled()) continue;
        // Entries are compared by priority first, then by enable order: priorities 10, 20, 20 with
        // orders 3, 1, 2 pick the last.
        const bool better = !best || camera->EffectivePriority() > best->EffectivePriority() ||
                            (camera->EffectivePriority() == best->EffectivePriority() && entry.order > bestOrder);
        if (better) {
            best = camera;
            bestOrder = entry.order;
        }
    }
    return best;
}

void CameraRig::StartBlend(VirtualCamera* from, float seconds) {
    // Mid-blend, or from a camera that is gone (the main camera stayed where it left it): blend
    // from where the main camera is now, so nothing jumps.
    if (_blending || !from || !from->IsActiveAndEnabled()) {
        _blendFrom.Reset();
        _fromPosition = _outputPosition;
        _fromRotation = _outputRotation;
    } else {
        _blendFrom = Ref<VirtualCamera>(from);
    }
    _blending = true;
    _blendElapsed = 0;
    _blendDuration = seconds;
}

void CameraRig::Step(FrameStep) {
    const float deltaTime = _runtime->DeltaTime();
    bool stale = false;
    // States are updated before the pick, so a camera that goes live in this step already has this
    // frame's position and rotation. Dead entries are only noted here and erased after the loop,
    // which keeps the indices valid.
    for (size_t i = 0; i < _cameras.size(); ++i) {
        VirtualCamera* camera = _cameras[i].camera.Get();
        if (!camera) stale = true;
        else if (camera->IsActiveAndEnabled()) camera->UpdateState(deltaTime);
    }
    if (stale)
        _cameras.erase(std::remove_if(_cameras.begin(), _cameras.end(), [](const Entry& e) { return !e.camera.IsValid(); }),
                       _cameras.end());

    VirtualCamera* live = PickLive();
    VirtualCamera* previous = _live.Get();
    if (live != previous) {
        // A negative blend-in time means the rig's default, while 0 is a real value and cuts. The
        // very first live camera also cuts, as there is no output yet to blend from.
        const float seconds = live ? (live->BlendInTime() >= 0 ? live->BlendInTime() : _defaultBlendTime) : 0.0f;
        if (live && _hasOutput && seconds > 0) {
            StartBlend(previous, seconds);
        } else {
            _blending = false;
        }
        _live = Ref<VirtualCamera>(live);
    } else if (_blending) {
        // Time is added only on steps after the one that started the blend, so the first blended
        // frame shows exactly the starting pose.
        _blendElapsed += deltaTime;
    }

    if (live) {
        Vector3 position = live->StatePosition();
        Quaternion rotation = live->StateRotation();
        if (_blending) {
            // The outgoing camera is followed while it stays enabled, so a moving one blends
            // smoothly. Once it is disabled or gone, the blend goes on from its last copied state
            // and does not pick it up again.
            if (VirtualCamera* from = _blendFrom.Get(); from && from->IsActiveAndEnabled()) {
                _fromPosition = from->StatePosition();
                _fromRotation = from->StateRotation();
            } else {
                _blendFrom.Reset();
            }
            float u = _blendDuration > 0 ? _blendElapsed / _blendDuration : 1.0f;
            // Summed frame times land a hair short of the duration: count that as arrived.
            if (u >= 1.0f - 1e-4f) {
                u = 1.0f;
                _blending = false;
            }
            const float weight = EaseInOut(u);
            position = _fromPosition + (position - _fromPosition) * weight;
            rotation = Math::Slerp(_fromRotation, rotation, weight);
        }
        _outputPosition = position;
        _outputRotation = rotation;
        _hasOutput = true;
        // After the output is kept: a blend that starts mid-punch starts from the unpunched camera.
        if (IsPunching()) {
            _punchElapsed += deltaTime;
            const float u = std::clamp(_punchElapsed / _punchDuration, 0.0f, 1.0f);
            // Rises over the first quarter and falls over the rest. With 0.4 seconds, k is 1 at
            // 0.1 s, 0.5 at 0.25 s and 0 at the end. The division above is defined because
            // IsPunching() needs a duration above zero.
            const float k = u < 0.25f ? EaseInOut(u / 0.25f) : 1.0f - EaseInOut((u - 0.25f) / 0.75f);
            position += rotation * (_punchOffset * k);
        }
        if (Camera* main = _runtime->GetSystem<CameraRegistry>().Main()) {
            main->GetTransform().SetPosition(position);
            main->GetTransform().SetRotation(rotation);
        }
    }
    Report(live);
}

void CameraRig::Report(VirtualCamera* live) {
    // A new observer hears nothing until some camera is live; after that, losing the live camera
    // sends one cleared report.
    if (!_observer || (!_reported && !live)) return;
    if (live) {
        _report.camera = live->GetGameObject().Name();
        _report.priority = live->EffectivePriority();
        _report.followOffset = live->FollowOffset();
        _report.amplitudeGain = live->AmplitudeGain();
        _report.frequencyGain = live->FrequencyGain();
        if (const Transform* lookAt = live->LookAt().Get()) _report.lookAt = lookAt->GetGameObject().Name();
        else _report.lookAt.clear();
    } else {
        _report.camera.clear();
        _report.priority = 0;
        _report.followOffset = Vector3(0);
        _report.amplitudeGain = _report.frequencyGain = 0;
        _report.lookAt.clear();
    }
    if (_reported && _report == _lastReport) return;
    _reported = true;
    // The copy is both what the next step compares against and what the observer receives, so
    // refilling _report does not disturb it.
    _lastReport = _report;
    _observer->OnLiveCameraChanged(_lastReport);
}

}  // namespace Engine
