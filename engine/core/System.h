#pragma once
// System: an engine service stepped by the frame loop (routines, tweens, animators, physics, ...).
// A system is created on first use by Runtime::GetSystem<T>(), lives as long as its runtime, and
// asks to be stepped in the frame steps it needs with Runtime::AddStep.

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
    EndOfFrame,   // deferred destroys, then preferences written if changed
    Count
};

class System {
public:
    virtual ~System() = default;
    virtual void Step(FrameStep step) = 0;
};

}  // namespace Engine
