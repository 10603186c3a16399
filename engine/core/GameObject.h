#pragma once
// GameObject: a named thing in a scene with a tag, a layer (0..31), an active flag, a transform
// and the components it owns. Objects are owned by their scene; create them through
// Scene::CreateGameObject or Engine::CreateGameObject, destroy them with Engine::Destroy.
//
// Lookups take a class or an interface type and work by dynamic type. "In children" walks the
// object itself first, then its descendants depth first in child order ("hierarchy order"); "in
// parent" walks the object, then its parents. Without includeInactive only objects active in the
// hierarchy are looked at.

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Engine {

class Component;
class Scene;

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Activates or deactivates the object; OnEnable/OnDisable (and a first OnCreate) run inside
    // this call for every component whose state changes, in hierarchy order.
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return *_scene; }
    // True from the Destroy call until the object is gone at the end of the frame.
    bool IsDestroyQueued() const { return _destroyQueued; }

    // Adds a component. On an object that is active in a running scene, OnCreate and OnEnable run
    // before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // Appends to out (which is not cleared) every T on the object and its descendants.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // The text form for logs: "<name> (Engine::GameObject)".
    std::string ToString() const;

private:
    friend class Component;
    friend class Scene;
    friend class Runtime;
    friend class Transform;

    // Re-derives activeInHierarchy for this object and its descendants and runs the component
    // callbacks for those whose state changed.
    void RefreshActiveInHierarchy();
    void ApplyActive(bool parentActive);
    void RunEnableCallbacks();
    void RunDisableCallbacks();

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;  // set when the object joins a running scene
    bool _destroyQueued = false;
    bool _dontDestroyOnLoad = false;
    int _sceneIndex = -1;  // slot in the scene's ownership list
    Scene* _scene;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace Engine

#include "engine/core/Component.h"

namespace Engine {

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from Engine::Component");
    return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

namespace Detail {

// The component as a T, or nullptr.
template <class T>
T* ComponentAs(Component* component) {
    if constexpr (std::is_final_v<T>) {
        // Nothing derives from T: the component is one exactly when its type is T. The engine and
        // the game are linked statically into one program, so each type's name exists once and
        // comparing where the names lie decides it, where a cast compares name strings (strcmp) up
        // the class tree of every component it is asked about.
        return typeid(*component).name() == typeid(T).name() ? static_cast<T*>(component) : nullptr;
    } else {
        return dynamic_cast<T*>(component);
    }
}

}  // namespace Detail

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components)
        if (!c->_destroyQueued)
            if (T* t = Detail::ComponentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : _components)
        if (!c->_destroyQueued)
            if (T* t = Detail::ComponentAs<T>(c.get())) out.push_back(t);
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &_transform; t; t = t->Parent()) {
        const GameObject& go = t->GetGameObject();
        if (!includeInactive && !go.ActiveInHierarchy()) continue;
        if (T* found = go.GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (const Transform* child : _transform.Children())
        if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    GetComponents<T>(out);
    for (const Transform* child : _transform.Children())
        child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace Engine
