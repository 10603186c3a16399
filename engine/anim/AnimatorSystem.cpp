/*
 * Steps the registered animators in one frame step and then calls the component methods named by
 * the events they found. Animators enter and leave the list through Add and Remove. Step collects
 * events in _events while it walks that list, and Deliver works through them and empties the
 * vector before Step returns.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

std::string_view AnimatorCallName(AnimatorCall call) {
    switch (call) {
        case AnimatorCall::SetTrigger: return "SetTrigger";
        case AnimatorCall::ResetTrigger: return "ResetTrigger";
        case AnimatorCall::SetBool: return "SetBool";
        case AnimatorCall::SetFloat: return "SetFloat";
        case AnimatorCall::SetInteger: return "SetInteger";
        case AnimatorCall::SetLayerWeight: return "SetLayerWeight";
    }
    return "?";
}

AnimatorSystem::AnimatorSystem(Runtime& runtime) : _runtime(runtime), _controllers(runtime.Content()) {
    _runtime.AddStep(FrameStep::Animators, this);
    // Room for the first events without reallocating; clear in Deliver keeps the capacity for
    // later frames.
    _events.reserve(64);
}

void AnimatorSystem::Add(Animator& animator) {
    // An animator listed twice would be stepped twice a frame.
    if (std::find(_animators.begin(), _animators.end(), &animator) == _animators.end()) _animators.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    auto it = std::find(_animators.begin(), _animators.end(), &animator);
    // Erasing in place keeps the others in their order, which is also the order they step in.
    if (it != _animators.end()) _animators.erase(it);
}

void AnimatorSystem::Step(FrameStep step) {
    if (step != FrameStep::Animators) return;
    const float deltaTime = _runtime.DeltaTime();
    // Events are delivered only after the loop: the methods they call may enable, disable or
    // re-point animators, which would change the list being walked.
    for (Animator* animator : _animators)
        if (animator->_started) animator->Step(deltaTime, _events);
    Deliver(_events);
}

void AnimatorSystem::Deliver(std::vector<PendingAnimationEvent>& events) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (size_t e = 0; e < events.size(); ++e) {
        Animator* animator = events[e].animator.Get();
        // An event whose animator no longer exists is dropped.
        if (!animator) continue;
        const AnimationEvent& event = *events[e].event;
        GameObject& object = animator->GetGameObject();
        bool reached = false;
        // A method may add components to the object; only those there when the event came are told.
        const size_t count = object.Components().size();
        // With 3 components at the start, one added by a method is not visited, as i stops at 3;
        // if a method leaves only 2, the second test stops at 2.
        for (size_t i = 0; i < count && i < object.Components().size(); ++i) {
            Component& component = *object.Components()[i];
            // Tested just before each call, so a component disabled by an earlier method is passed
            // over.
            if (!component.IsActiveAndEnabled()) continue;
            const TypeInfo* type = registry.FindFor(component);
            const MethodInfo* method = type ? type->FindMethod(event.method) : nullptr;
            if (!method) continue;
            reached = true;
            method->invoke(component);
        }
        if (!reached)
            animator->WarnOnce("event " + event.method,
                               animator->ToString() + ": event " + event.method + " of clip " + events[e].clip->name +
                                   " (controller " + events[e].controller->name +
                                   ") reached no component: none on the object lists a bindable method of that name");
    }
    // Also releases the controllers the events kept alive.
    events.clear();
}

}  // namespace Engine
