#pragma once
// Component: the base of every behaviour, owned by its game object.
//
// The lifecycle, as the engine guarantees it:
// - OnCreate() runs once, the first time the component's object is active in the hierarchy: for
//   a loaded scene after every object of it exists and its fields and references are set; for a
//   component added at run time to an active object inside AddComponent; for an inactive object
//   when it is first activated.
// - OnEnable() follows OnCreate() at once when the component is enabled, and runs again every time
//   it becomes active and enabled; OnDisable() when it stops being so (object deactivated,
//   component disabled, destroyed). In a loaded scene every OnCreate/OnEnable, in hierarchy order
//   (depth first, child order), runs before the scene-loaded notification and before any Start.
// - Start() runs once, before the first Update(), in the frame after the component first became
//   active and enabled (for a loaded scene: every Start of it before any Update of it). A component
//   added during a frame starts in the next one.
// - Update() every frame, then LateUpdate() after every Update and routine of the frame.
// - Destroy is deferred to the end of the frame: OnDisable() (if enabled), then OnDestroy() (if
//   OnCreate() ran), children before parents. Unloading a scene destroys all its objects in one pass.
// - OnTriggerEnter/Exit(...) come from the physics step; OnApplicationQuit() once when the
//   application quits, before anything is destroyed; OnApplicationFocus(bool) between frames when
//   the window loses or regains focus (the page is hidden or shown), enabled or not.
//
// A component is in one ComponentState at a time and moves between them only through the
// transitions in Component.cpp (RunCreate, RunEnable, RunDisable, RunStart, RunDestroy); the object model and the
// runtime call those and nothing else.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Engine {

class GameObject;
class Transform;
class Collider;
class Collider2D;
class Runtime;

// Where a component is in its life. Enable and Disable move between the created states and their
// started twins; Destroyed is final.
enum class ComponentState : uint8_t {
    New,        // OnCreate has not run: its object has not been active in a running scene
    Created,    // OnCreate ran; no callbacks (disabled, or its object inactive); never started
    Enabled,    // OnEnable ran; Start comes in the next start pass
    Started,    // Start ran; Update and LateUpdate every frame
    Stopped,    // started once, now disabled or its object inactive
    Destroyed,  // OnDestroy ran, or it was destroyed before it was ever created
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The runtime calls these only for types that override them (it learns which from the first
    // call of the empty ones). An override must never call these base versions: that call would
    // take its whole type off the list.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;

    // The component's own switch; it runs only while enabled and its object is active in hierarchy.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // The first component of type T (a class or an interface) on this component's object.
    template <class T>
    T* GetComponent() const;

    // The full C++ name of the component's type, e.g. "Gameplay::Level::Character::Enemies::Enemy".
    std::string_view TypeName() const;
    // The text form for logs: "<object name> (<type name>)".
    std::string ToString() const;

private:
    friend class GameObject;
    friend class Runtime;
    friend class Scene;

    // The lifecycle transitions; each runs its callback only when the state allows it.
    // Runs OnCreate once, for a component that is New; the runtime lists it from then on.
    void RunCreate(Runtime& runtime);
    // Runs OnEnable when the component is created, off, switched on, its object active in the
    // hierarchy, and neither is queued for destruction; queues a first Start.
    void RunEnable(Runtime& runtime);
    // Runs OnDisable when the component is on.
    void RunDisable();
    // Runs Start once, for an enabled component that is still active and not being destroyed.
    void RunStart();
    // OnDisable if it is still on, then OnDestroy if it was created. Final.
    void RunDestroy();

    bool Updates() const { return _state == ComponentState::Started && !_destroyQueued; }

    GameObject* _gameObject = nullptr;
    ComponentState _state = ComponentState::New;
    bool _enabled = true;         // the component's own switch
    bool _destroyQueued = false;  // Destroy was called; it goes at the end of the frame
    bool _inStartQueue = false;   // the runtime's start queue holds it
    // Slots in the runtime's lists (-1: not in it).
    int _createdSlot = -1;
    int _updateSlot = -1;
    int _lateUpdateSlot = -1;
};

}  // namespace Engine

#include "engine/core/GameObject.h"

namespace Engine {
template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
}  // namespace Engine
