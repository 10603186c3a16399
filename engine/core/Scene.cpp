/*
 * Keeps a scene's objects in two lists that must agree: one owns every object at any depth, the
 * other holds the roots in hierarchy order. Objects below a root are reached through their
 * parent's transform, so an object is either in the root list or attached to a parent. Each object
 * also stores its slot in the owning list, which lets it be taken out without a search.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Runtime.h"

namespace Engine {

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : _runtime(&runtime), _name(std::move(name)), _buildIndex(buildIndex) {}

// Objects still here (a scene the runtime never started, or a test's scene) go without callbacks.
Scene::~Scene() = default;

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    assert((!parent || &parent->GetGameObject().GetScene() == this) &&
           "CreateGameObject: the parent must belong to the same scene");
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& created = *object;
    created._sceneIndex = int(_objects.size());
    _objects.push_back(std::move(object));
    if (parent) created._transform.AttachTo(parent);
    else _roots.push_back(&created);
    // A new object counts as active, so its state in the hierarchy is simply its parent's. The
    // runtime is told last, when the object is already owned and linked.
    created._activeInHierarchy = !parent || parent->GetGameObject().ActiveInHierarchy();
    _runtime->NotifyCreated(created);
    return created;
}

void Scene::Reparent(GameObject& object, Transform* parent) {
    assert((!parent || &parent->GetGameObject().GetScene() == this) &&
           "SetParent: parent and child must be in the same scene (mark both to survive loads, or neither)");
    // Only links change here, not ownership. A root given a null parent again moves to the end of
    // the root list.
    Transform& t = object._transform;
    if (t.Parent()) t.DetachFromParent();
    else _roots.erase(std::remove(_roots.begin(), _roots.end(), &object), _roots.end());
    if (parent) t.AttachTo(parent);
    else _roots.push_back(&object);
}

int Scene::RootIndexOf(const GameObject& object) const {
    auto it = std::find(_roots.begin(), _roots.end(), &object);
    return it == _roots.end() ? -1 : int(it - _roots.begin());
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    // Swap with the last and pop: unloading a scene of many objects stays linear. The ownership
    // list's order means nothing (hierarchy order lives in the root list and the children).
    const size_t index = size_t(object._sceneIndex);
    assert(index < _objects.size() && _objects[index].get() == &object && "Release: the object is not in this scene");
    std::unique_ptr<GameObject> owned = std::move(_objects[index]);
    // Releasing slot 1 of 4 moves slot 3 into slot 1 and sets that object's index to 1. For the
    // last slot this must be skipped, since the slot is already empty.
    if (index + 1 != _objects.size()) {
        _objects[index] = std::move(_objects.back());
        _objects[index]->_sceneIndex = int(index);
    }
    _objects.pop_back();
    object._sceneIndex = -1;
    return owned;
}

void Scene::MoveRootTo(GameObject& root, Scene& target) {
    assert(!root._transform.Parent());
    _roots.erase(std::remove(_roots.begin(), _roots.end(), &root), _roots.end());
    target._roots.push_back(&root);
    auto move = [&](GameObject& object) {
        // Release finds the object by its old index and then sets it to -1, so the new index can
        // only be written afterwards.
        std::unique_ptr<GameObject> owned = Release(object);
        object._sceneIndex = int(target._objects.size());
        target._objects.push_back(std::move(owned));
        object._scene = &target;
    };
    Detail::VisitHierarchy(root, move);
}

}  // namespace Engine
