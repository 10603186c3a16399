#pragma once
// CameraRig: a system (Runtime::GetSystem<CameraRig>(), made by the first
// virtual camera enabled) stepped in FrameStep::CameraRig, after LateUpdate. Each frame it
// updates every enabled virtual camera, makes the one with the highest effective priority live
// (ties: the one enabled most recently), and writes the main camera's transform (Camera::Main()):
// the live camera's state, or while a blend runs, a mix of the previous camera's and the live
// one's, eased in and out. A camera going live blends in over its own blend time, or the rig's
// default (0.5 s); 0 cuts. The first camera ever live, and one going live mid-blend from where the
// blend had got to, start without a jump.
//
// A punch moves the main camera by an offset in its own axes and back over a short time (a kick
// on a hit); it adds to whatever the rig writes and changes no virtual camera.
//
// Without a main camera the rig still picks and updates; without a live camera the main camera
// stays where it was. Cost: one pass over the enabled virtual cameras per frame; no allocation.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"

namespace Engine {

class Runtime;
class VirtualCamera;

// What the rig's observer is told: the live camera as game code set it up.
struct LiveCameraReport {
    std::string camera;  // the live camera's object name; empty when none is live
    int priority = 0;    // effective priority (boosts included)
    Vector3 followOffset{0};
    float amplitudeGain = 0;
    float frequencyGain = 0;
    std::string lookAt;  // the look-at target's object name; empty when it has none

    bool operator==(const LiveCameraReport&) const = default;
};

// Told in the rig step whenever any field of the report changes (the headless runner's trace).
class ICameraRigObserver {
public:
    virtual ~ICameraRigObserver() = default;
    virtual void OnLiveCameraChanged(const LiveCameraReport& report) = 0;
};

class CameraRig final : public System {
public:
    // Default blend time in seconds when a virtual camera sets none.
    static constexpr float DEFAULT_BLEND_TIME = 0.5f;

    explicit CameraRig(Runtime& runtime);

    // Virtual cameras register while enabled (their OnEnable / OnDisable).
    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);

    // The live virtual camera (as of the last rig step), or nullptr.
    VirtualCamera* Live() const;
    // True while the main camera is between the previous camera and the live one.
    bool IsBlending() const { return _blending; }
    // The blend's eased progress 0..1 (1 when not blending).
    float BlendWeight() const;

    // Seconds of the blend for cameras that set none (default 0.5; 0 cuts).
    float DefaultBlendTime() const { return _defaultBlendTime; }
    void SetDefaultBlendTime(float seconds) { _defaultBlendTime = seconds; }

    // Kicks the main camera by offset (world units in its right/up/forward axes): out in the first
    // quarter of seconds, eased back over the rest; a new punch replaces a running one.
    void Punch(const Vector3& offset, float seconds);
    // True while a punch moves the main camera.
    bool IsPunching() const { return _punchElapsed < _punchDuration; }

    // Not owned; nullptr stops the reports. The first step after setting one reports the live camera.
    void SetObserver(ICameraRigObserver* observer);

    void Step(FrameStep step) override;

private:
    struct Entry {
        Ref<VirtualCamera> camera;
        uint64_t order;  // when it was enabled; later is larger
    };
    VirtualCamera* PickLive();
    void StartBlend(VirtualCamera* from, float seconds);
    void Report(VirtualCamera* live);

    Runtime* _runtime;
    std::vector<Entry> _cameras;
    uint64_t _enableCounter = 0;
    Ref<VirtualCamera> _live;
    float _defaultBlendTime = DEFAULT_BLEND_TIME;

    bool _hasOutput = false;  // something was written to (or picked for) the main camera
    Vector3 _outputPosition{0};
    Quaternion _outputRotation{1, 0, 0, 0};

    bool _blending = false;
    Ref<VirtualCamera> _blendFrom;  // absent: blend from the frozen state below
    Vector3 _fromPosition{0};       // the previous camera's last state (kept if it goes away)
    Quaternion _fromRotation{1, 0, 0, 0};
    float _blendElapsed = 0;
    float _blendDuration = 0;

    Vector3 _punchOffset{0};
    float _punchElapsed = 0;
    float _punchDuration = 0;

    ICameraRigObserver* _observer = nullptr;
    bool _reported = false;
    LiveCameraReport _lastReport, _report;
};

}  // namespace Engine
