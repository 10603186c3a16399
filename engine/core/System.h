#pragma once
// System: an engine service owned by the runtime (routines, tweens, animators, physics, ...).
// A system is created on first use by Runtime::GetSystem<T>() and lives as long as its runtime.
// One that works in the frame loop asks for its steps with Runtime::AddStep and overrides Step;
// one that only holds state (a registry, a library, a platform back end) does neither.

#include <cstdint>

namespace Engine {

// The steps of one frame, in the order they run.
enum class FrameStep : uint8_t {
    Input,        // platform events -> touch list
    Time,         // deltaTime and game time advance
    SceneSwitch,  // a pending scene load replaces the open scenes
    Start,        // Start() of components not yet started
    Update,       // Update() of every enabled component
    Routines,     // routines due this frame resume
    Navigation,   // navigation agents move
    Tweens,
    Animators,    // with their animation events
    Physics,      // trigger contacts begin / end (3D, then 2D)
    LateUpdate,   // LateUpdate() of every enabled component
    CameraRig,    // the live virtual camera drives the main camera
    UiLayout,
    Render,
    EndOfFrame,   // deferred destroys, then the systems' end-of-frame steps (preferences written if changed)
    Count
};

class System {
public:
    virtual ~System() = default;
    // Called in every step the system was added to, with that step.
    virtual void Step(FrameStep) {}
    // Called by Runtime::Quit, after every component's OnApplicationQuit, in the order the
    // systems were made.
    virtual void OnQuit() {}
};

}  // namespace Engine
