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
//   application quits, before anything is destroyed.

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

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnApplicationQuit() {}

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

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _created = false;        // OnCreate has run
    bool _callbacksOn = false;    // OnEnable has run without a matching OnDisable
    bool _started = false;
    bool _startQueued = false;
    bool _destroyQueued = false;
    bool _destroyedCalled = false;  // OnDestroy has run
    int _runtimeIndex = -1;       // slot in the runtime's update list
};

}  // namespace Engine

#include "engine/core/GameObject.h"

namespace Engine {
template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
}  // namespace Engine
