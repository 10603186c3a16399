#pragma once
// Scene: one loaded scene file, or the engine's own scenes (the first empty scene, and the
// persistent scene that keeps the objects marked to survive scene loads). A scene owns its
// objects. While it is being built (by the content loader) it is not yet running: objects and
// components exist but no lifecycle call has run; the runtime starts it in one pass.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace Engine {

class Runtime;

class Scene {
public:
    Scene(Runtime& runtime, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    // Position in the build list, or -1 for a scene that is not in it.
    int BuildIndex() const { return _buildIndex; }
    // True once the runtime has started the scene (lifecycle calls run from then on).
    bool IsRunning() const { return _running; }
    Runtime& GetRuntime() const { return *_runtime; }

    // A new active object at the origin, the last root (or the last child of parent).
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    const std::vector<GameObject*>& RootObjects() const { return _roots; }
    int ObjectCount() const { return int(_objects.size()); }

    // The first T in hierarchy order on an object active in the hierarchy (skipping objects queued
    // for destruction), or nullptr.
    template <class T>
    T* FindFirst() const;
    // Calls visit(GameObject&) for every object in hierarchy order.
    template <class F>
    void ForEachObject(F&& visit) const;

private:
    friend class Runtime;
    friend class SceneManager;
    friend class Transform;
    friend class GameObject;

    void Reparent(GameObject& object, Transform* parent);
    int RootIndexOf(const GameObject& object) const;
    // Moves a root object and its descendants into another scene (ownership included).
    void MoveRootTo(GameObject& root, Scene& target);
    std::unique_ptr<GameObject> Release(GameObject& object);

    Runtime* _runtime;
    std::string _name;
    int _buildIndex;
    bool _running = false;
    std::vector<std::unique_ptr<GameObject>> _objects;  // every object, any depth, creation order
    std::vector<GameObject*> _roots;                    // root objects in order
};

template <class T>
T* Scene::FindFirst() const {
    for (GameObject* root : _roots) {
        if (root->IsDestroyQueued()) continue;
        if (T* found = root->GetComponentInChildren<T>(false)) return found;
    }
    return nullptr;
}

namespace Detail {
template <class F>
void VisitHierarchy(GameObject& object, F& visit) {
    visit(object);
    const auto& children = object.GetTransform().Children();
    for (size_t i = 0; i < children.size(); ++i) VisitHierarchy(children[i]->GetGameObject(), visit);
}
}  // namespace Detail

template <class F>
void Scene::ForEachObject(F&& visit) const {
    for (size_t i = 0; i < _roots.size(); ++i) Detail::VisitHierarchy(*_roots[i], visit);
}

}  // namespace Engine
