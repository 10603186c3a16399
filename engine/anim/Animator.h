#pragma once
// engine_anim: the animator. An Animator component plays an animator controller (parameters,
// layers, states, transitions, clip events; see ControllerLibrary.h for the file) on the humanoid
// rig below its object. Game code only sets parameters; the AnimatorSystem steps every enabled
// Animator in FrameStep::Animators, headless included, because game logic waits on its events.
//
// One step of one layer, in order:
// 1. The current state's normalised time advances by deltaTime * speed / clip length (an empty
//    state counts as one second long); during a cross-fade the state faded from advances too.
// 2. Events whose normalised time was crossed fire: once per play of a clip that does not loop,
//    once per loop of one that does (an event at 0 fires on entering the state).
// 3. Unless a cross-fade is running (it finishes first; triggers set meanwhile wait), the first
//    transition that passes fires: any-state transitions first, then the state's own, each in file
//    order. It passes when every condition holds and, with an exit time e, when the state's time
//    has reached e (a state that loops: when it crosses e, e + 1, e + 2, ...). Firing consumes
//    the triggers among its conditions; the new state starts at time 0. Triggers no transition
//    uses stay set until one does (or ResetTrigger).
// 4. The layer's pose: the state's clip (blended with the one faded from), scaled by the state's
//    weight parameter, then laid over the layers below it by the layer's weight and mask
//    (override: blend toward it; additive: add on top). Layer 0 starts from the rest pose.
// Finally the pose goes onto the rig: each bone's local rotation is its rest rotation times the
// pose's, its local position the rest one plus the pose's offset; clips that animate the root set
// the object's local scale as a factor on its rest scale, and the alpha value (Alpha()). Only the
// channels some clip of the controller animates are touched, so code may move the rest freely.
// Events then call, on every enabled component of the object whose registered type lists a
// bindable method of the event's name, that method (after every animator has stepped).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {

class AnimatorSystem;
enum class AnimatorCall : uint8_t;
struct PendingAnimationEvent;

class Animator : public Component {
public:
    Animator() = default;
    // With the name of a controller under content/animators/, loaded when the component is created.
    explicit Animator(std::string controllerName) : _controller(std::move(controllerName)) {}
    static void Describe(TypeBuilder<Animator>& type);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    // Plays controller from its defaults (parameters and states reset). nullptr: plays nothing.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    // Loads the named controller through the AnimatorSystem's library and plays it; false (the
    // library logged why) when it cannot be loaded, which leaves the animator without one.
    bool SetController(std::string_view name);
    const AnimatorController* Controller() const { return _asset.get(); }
    // The controller name the scene gave.
    const std::string& ControllerName() const { return _controller; }

    // Parameters. An unknown name, or one of another type, logs one warning per name per animator
    // naming it and the controller, and changes nothing. Every call is reported to the observer.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    // A bool, or whether a trigger is set; false for an unknown name.
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    // Layer weights, 0..1 (clamped); layer 0's weight scales the whole pose toward rest. A layer
    // index the controller lacks logs one warning and changes nothing.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;
    int LayerCount() const { return int(_layers.size()); }

    // The playing state of a layer (for tests and traces): its name ("" without one), its
    // normalised time (1 = one play; loops count on: 2.5 is half-way through the third loop) and
    // whether a cross-fade into it is running.
    std::string_view CurrentStateName(int layer) const;
    double NormalizedTime(int layer) const;
    bool IsInTransition(int layer) const;
    // The animated alpha (0..1), 1 when no clip of the controller animates it; for the UI.
    float Alpha() const { return _alpha; }
    // The bone's transform found at start, or nullptr when the rig has none of that name.
    Transform* BoneTransform(Bone bone) const;

    // One step of every layer (the system's; tests may call it). Events found go to events.
    void Step(float deltaTime, std::vector<PendingAnimationEvent>& events);

private:
    friend class AnimatorSystem;

    struct ParameterValue {
        float number = 0;
        int integer = 0;
        bool flag = false;
    };
    struct LayerRuntime {
        float weight = 1;
        int state = 0;
        double time = 0;
        bool entered = false;  // the state's events at time 0 have been collected
        int fromState = -1;    // the state faded from, or -1 when no cross-fade runs
        double fromTime = 0;
        float fadeElapsed = 0;
        float fadeDuration = 0;
    };

    AnimatorSystem& System();
    // The parameter's value slot if name is a parameter of one of the wanted types; otherwise one
    // warning per name (call names the call in it) and nullptr.
    ParameterValue* Lookup(std::string_view name, ParameterType wanted, ParameterType alsoOk, const char* call);
    const ParameterValue* Find(std::string_view name, ParameterType wanted, ParameterType alsoOk) const;
    void WarnOnce(std::string_view key, const std::string& text);
    void Report(AnimatorCall call, std::string_view parameter, int layer, float value);
    void ResetToDefaults();
    void BindRig();
    void ApplyPose(const Pose& pose);
    void CheckBones();
    void RestoreRestPose();
    void CollectEvents(const AnimatorState& state, double from, double to, std::vector<PendingAnimationEvent>& events);
    bool Passes(const AnimatorTransition& transition, const AnimatorState& state, double previous, double now) const;
    void StepLayer(size_t index, float deltaTime, std::vector<PendingAnimationEvent>& events);
    // The state's pose at its time (the rest pose, nothing written, for a state without a clip).
    const Pose& SampledPose(const AnimatorState& state, double time);
    float StatePresence(const AnimatorState& state) const;
    void ComposeLayer(const AnimatorLayer& layer, const LayerRuntime& runtime, Pose& result);

    std::string _controller;  // scene field: the controller's name
    std::shared_ptr<const AnimatorController> _asset;
    AnimatorSystem* _system = nullptr;
    std::vector<ParameterValue> _values;
    std::vector<LayerRuntime> _layers;
    std::vector<std::string> _warned;  // names already warned about
    bool _registered = false;
    bool _started = false;

    std::array<Ref<Transform>, BONE_COUNT> _bones{};
    // The bones still alive as of ObjectTable::DeathCount() == _bonesCheckedAt: checked again only
    // when something was destroyed since, not bone by bone every frame.
    std::array<Transform*, BONE_COUNT> _liveBones{};
    uint64_t _bonesCheckedAt = 0;
    std::array<Quaternion, BONE_COUNT> _restRotations{};
    std::array<Vector3, BONE_COUNT> _restPositions{};
    Vector3 _restScale{1};
    // Per bone, the pose's rotation the last write used and what the transform made of it (the
    // rest rotations stay as they are until the rig is bound again, which forgets these).
    struct AppliedRotation {
        Quaternion pose{1, 0, 0, 0};
        Quaternion stored{1, 0, 0, 0};
        bool valid = false;
    };
    std::array<AppliedRotation, BONE_COUNT> _appliedRotations{};
    bool _rigBound = false;
    float _alpha = 1;
};

}  // namespace Engine
