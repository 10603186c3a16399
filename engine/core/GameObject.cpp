/*
 * Keeps an object's active state in step with its ancestors and turns each change into lifecycle
 * calls on its components. SetActive stores the object's own flag, then ApplyActive combines it
 * with the parent's state and carries the result down the tree. Callbacks run only while the scene
 * is running; otherwise just the flags change.
 */
#include "engine/core/GameObject.h"

#include <cassert>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {

GameObject::GameObject(Scene& scene, std::string name) : _name(std::move(name)), _scene(&scene), _transform(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "SetLayer: layers are 0..31");
    _layer = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
}

std::string GameObject::ToString() const { return _name + " (Engine::GameObject)"; }

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& added = *component;
    // Set before RunCreate, since RunEnable and the component's own callbacks reach the object
    // through this pointer.
    added._gameObject = this;
    _components.push_back(std::move(component));
    if (_scene->IsRunning() && _activeInHierarchy) {
        Runtime& runtime = _scene->GetRuntime();
        added.RunCreate(runtime);
        added.RunEnable(runtime);
    }
    return added;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = _transform.Parent();
    // A root has no parent to hold it back, so only its own flag counts.
    ApplyActive(!parent || parent->GetGameObject().ActiveInHierarchy());
}

void GameObject::ApplyActive(bool parentActive) {
    // With an inactive parent, SetActive(true) sets _activeSelf but now stays false, so no
    // callback runs until the parent is activated.
    const bool now = parentActive && _activeSelf;
    if (now != _activeInHierarchy) {
        // Stored before the callbacks, because RunEnable does nothing unless ActiveInHierarchy()
        // already returns true.
        _activeInHierarchy = now;
        if (_scene->IsRunning()) {
            if (now) RunEnableCallbacks();
            else RunDisableCallbacks();
            _scene->GetRuntime().NotifyActiveChanged(*this, now);
        }
    }
    // Children are visited after the parent's callbacks (hierarchy order); the walk is by index
    // because a callback may add children.
    for (size_t i = 0; i < _transform.Children().size(); ++i)
        _transform.Children()[i]->GetGameObject().ApplyActive(_activeInHierarchy);
}

void GameObject::RunEnableCallbacks() {
    Runtime& runtime = _scene->GetRuntime();
    // By index over the count at the start: components added by these callbacks ran their own.
    const size_t count = _components.size();
    // The second bound is checked on each pass in case a callback leaves the list shorter than
    // count.
    for (size_t i = 0; i < count && i < _components.size(); ++i) {
        Component& c = *_components[i];
        if (c._destroyQueued) continue;
        c.RunCreate(runtime);
        // OnCreate may have deactivated the object again.
        if (!_activeInHierarchy) return;
        c.RunEnable(runtime);
    }
}

void GameObject::RunDisableCallbacks() {
    const size_t count = _components.size();
    // RunDisable skips components that are not on, so a disabled one gets no second OnDisable.
    for (size_t i = 0; i < count && i < _components.size(); ++i) _components[i]->RunDisable();
}

}  // namespace Engine
