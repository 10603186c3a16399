#pragma once
// AnimatorSystem: steps every enabled, started Animator of its runtime in FrameStep::Animators (in
// the order they were enabled), then delivers the animation events the step found. It owns the
// controller library (reading animators/ from the runtime's content folders) and the optional
// observer.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/ClipSampleCache.h"
#include "engine/anim/ControllerLibrary.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"

namespace Engine {

class Animator;
class Runtime;

// The parameter calls game code makes on animators, as the observer hears them.
enum class AnimatorCall : uint8_t { SetTrigger, ResetTrigger, SetBool, SetFloat, SetInteger, SetLayerWeight };
// "SetTrigger", "ResetTrigger", "SetBool", "SetFloat", "SetInteger", "SetLayerWeight".
std::string_view AnimatorCallName(AnimatorCall call);

struct AnimatorCallInfo {
    std::string_view objectName;  // the animator's game object
    AnimatorCall call;
    std::string_view parameter;  // the parameter as named by the caller; empty for SetLayerWeight
    int layer = -1;              // SetLayerWeight only
    float value = 0;             // the value set (bool: 0 or 1; trigger: 1, reset: 0; int as float)
};

// Hears every parameter call, known names or not (the headless runner's trace); nothing is called
// when none is set.
class IAnimatorObserver {
public:
    virtual ~IAnimatorObserver() = default;
    virtual void OnAnimatorCall(const Animator& animator, const AnimatorCallInfo& call) = 0;
};

// An event found by a step, delivered after every animator has stepped.
struct PendingAnimationEvent {
    Ref<Animator> animator;
    std::shared_ptr<const AnimatorController> controller;  // keeps the names below alive
    const AnimationClip* clip = nullptr;
    const AnimationEvent* event = nullptr;
};

class AnimatorSystem final : public System {
public:
    explicit AnimatorSystem(Runtime& runtime);

    // Where Animators load their controllers from (default: the folder "content").
    ControllerLibrary& Controllers() { return _controllers; }
    // The clip poses this runtime's animators sampled, shared by all of them.
    ClipSampleCache& Samples() { return _samples; }

    void SetObserver(IAnimatorObserver* observer) { _observer = observer; }
    IAnimatorObserver* Observer() const { return _observer; }

    // Animators stepped each frame (enabled ones).
    int AnimatorCount() const { return int(_animators.size()); }

    void Step(FrameStep step) override;
    // Delivers events (calls the bound methods on the animators' objects), then clears the list.
    static void Deliver(std::vector<PendingAnimationEvent>& events);

private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);

    Runtime& _runtime;
    ControllerLibrary _controllers;
    ClipSampleCache _samples;
    IAnimatorObserver* _observer = nullptr;
    std::vector<Animator*> _animators;  // enabled animators; each removes itself in OnDisable
    std::vector<PendingAnimationEvent> _events;
};

}  // namespace Engine
