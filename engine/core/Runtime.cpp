#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Engine {

namespace {
Runtime* s_current = nullptr;
}

Runtime::Runtime(RuntimeSettings settings)
    : _settings(settings),
      _random(settings.seed),
      _scenes(*this) {
    _previousCurrent = s_current;
    s_current = this;
}

Runtime::~Runtime() {
    Runtime* const previous = s_current;
    s_current = this;
    // Scenes go first, with their destruction callbacks, while every system still exists.
    DestroyAllNow(_scenes.ActiveScene());
    DestroyAllNow(_scenes.PersistentScene());
    FlushDestroys();
    _objectGraveyard.clear();
    _componentGraveyard.clear();
    s_current = previous == this ? _previousCurrent : previous;
}

Runtime& Runtime::Get() {
    assert(s_current && "no engine running: create an Engine::Runtime first");
    return *s_current;
}

Runtime* Runtime::Current() { return s_current; }

void Runtime::Frame() {
    _nextDeltaTime = _settings.fixedDeltaTime;
    RunFrame();
}

void Runtime::Frame(float realDeltaTime) {
    _nextDeltaTime = std::clamp(realDeltaTime, 0.0f, _settings.maxDeltaTime);
    RunFrame();
}

void Runtime::RunFrame() {
    assert(!_inFrame && "Runtime::Frame called from inside a frame");
    Runtime* const previous = s_current;
    s_current = this;
    _inFrame = true;

    ++_frameCount;
    RunStep(FrameStep::Input);
    if (_paused) {
        RunPausedFrame();
        _inFrame = false;
        s_current = previous;
        return;
    }
    _deltaTime = _nextDeltaTime;
    _time += _deltaTime;
    RunStep(FrameStep::Time);
    _scenes.ProcessPending();
    RunStep(FrameStep::SceneSwitch);
    RunStarts();
    RunStep(FrameStep::Start);
    RunUpdates(false);
    RunStep(FrameStep::Update);
    RunStep(FrameStep::Routines);
    RunStep(FrameStep::Navigation);
    RunStep(FrameStep::Tweens);
    RunStep(FrameStep::Animators);
    RunStep(FrameStep::Physics);
    RunUpdates(true);
    RunStep(FrameStep::LateUpdate);
    RunStep(FrameStep::CameraRig);
    RunStep(FrameStep::UiLayout);
    RunStep(FrameStep::Render);
    FlushDestroys();
    RunStep(FrameStep::EndOfFrame);

    _inFrame = false;
    s_current = previous;
}

void Runtime::RunPausedFrame() {
    // The frame's time still reaches what runs on real time (a held button's press effect, sounds
    // playing out); game time stays where it is.
    _deltaTime = _nextDeltaTime;
    RunStep(FrameStep::UiLayout);
    RunStep(FrameStep::Render);
    FlushDestroys();
    RunStep(FrameStep::EndOfFrame);
}

void Runtime::FocusChanged(bool hasFocus) {
    assert(!_inFrame && "Runtime::FocusChanged called from inside a frame: the platform calls it between frames");
    Runtime* const previous = s_current;
    s_current = this;
    // The count is taken at the start: a component a handler creates hears of the next change.
    const size_t count = _created.items.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = _created.items[i]) c->OnApplicationFocus(hasFocus);
    s_current = previous;
}

void Runtime::Quit() {
    Runtime* const previous = s_current;
    s_current = this;
    const size_t count = _created.items.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = _created.items[i]) c->OnApplicationQuit();
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i].second->OnQuit();
    _quitRequested = true;
    s_current = previous;
}

void Runtime::RunStep(FrameStep step) {
    const auto& systems = _steps[size_t(step)];
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->Step(step);
}

void Runtime::AddStep(FrameStep step, System* system) { _steps[size_t(step)].push_back(system); }

void Runtime::RunStarts() {
    // Components that become enabled during this pass start next frame.
    _startBatch.swap(_startQueue);
    for (const QueuedComponent& queued : _startBatch) {
        if (!ObjectTable::IsAlive(queued.id)) continue;
        Component& c = *queued.component;
        c._inStartQueue = false;
        c.RunStart();
    }
    _startBatch.clear();
}

void Runtime::RunUpdates(bool late) {
    // The count is taken at the start: components created during the walk begin next frame.
    const std::vector<Component*>& list = late ? _lateUpdates.items : _updates.items;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || !c->Updates()) continue;
        if (late) c->LateUpdate();
        else c->Update();
    }
}

void Runtime::OnComponentCreated(Component& component) {
    const TypeUpdates& type = _typeUpdates[std::type_index(typeid(component))];
    component._createdSlot = int(_created.items.size());
    _created.items.push_back(&component);
    if (!type.inheritsUpdate) {
        component._updateSlot = int(_updates.items.size());
        _updates.items.push_back(&component);
    }
    if (!type.inheritsLateUpdate) {
        component._lateUpdateSlot = int(_lateUpdates.items.size());
        _lateUpdates.items.push_back(&component);
    }
    ++_liveComponents;
}

void Runtime::OnInheritedUpdate(Component& component, bool late) {
    TypeUpdates& type = _typeUpdates[std::type_index(typeid(component))];
    if (late) {
        type.inheritsLateUpdate = true;
        Unlist(_lateUpdates, component._lateUpdateSlot);
    } else {
        type.inheritsUpdate = true;
        Unlist(_updates, component._updateSlot);
    }
}

void Runtime::OnComponentEnabled(Component& component) {
    if (component._state == ComponentState::Started || component._inStartQueue) return;
    component._inStartQueue = true;
    _startQueue.push_back({&component, component.Id()});
}

void Runtime::OnComponentGone(Component& component) {
    if (component._createdSlot < 0) return;
    Unlist(_created, component._createdSlot);
    Unlist(_updates, component._updateSlot);
    Unlist(_lateUpdates, component._lateUpdateSlot);
    --_liveComponents;
}

void Runtime::Unlist(ComponentList& list, int& slot) {
    if (slot < 0) return;
    list.items[size_t(slot)] = nullptr;
    list.hasHoles = true;
    slot = -1;
}

void Runtime::CloseHoles(ComponentList& list, int Component::*slot) {
    if (!list.hasHoles) return;
    size_t kept = 0;
    for (Component* c : list.items) {
        if (!c) continue;
        c->*slot = int(kept);
        list.items[kept++] = c;
    }
    list.items.resize(kept);
    list.hasHoles = false;
}

void Runtime::NotifyCreated(GameObject& object) {
    if (_observer) _observer->OnObjectCreated(object);
}

void Runtime::NotifyActiveChanged(GameObject& object, bool active) {
    if (_observer) _observer->OnObjectActiveChanged(object, active);
}

GameObject& Runtime::CreateGameObject(std::string name) { return _scenes.ActiveScene().CreateGameObject(std::move(name)); }

void Runtime::Destroy(GameObject& object) {
    if (object._destroyQueued || !object.IsAlive()) return;
    object._destroyQueued = true;
    _destroyObjects.push_back({&object, object.Id()});
}

void Runtime::Destroy(Component& component) {
    if (component._destroyQueued || !component.IsAlive()) return;
    component._destroyQueued = true;
    _destroyComponents.push_back({&component, component.Id()});
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (Transform* parent = root->GetTransform().Parent()) root = &parent->GetGameObject();
    if (root != &object)
        Log::Warning("DontDestroyOnLoad only works for root objects: " + object.Name() + " keeps its root " + root->Name() + " alive");
    if (&root->GetScene() == &_scenes.PersistentScene()) return;
    root->_dontDestroyOnLoad = true;
    root->GetScene().MoveRootTo(*root, _scenes.PersistentScene());
}

void Runtime::FlushDestroys() {
    // Destroy last in the frame: code that ran earlier may rely on the objects until now. A
    // destruction callback may queue more; they go in the same flush.
    for (size_t i = 0; i < _destroyComponents.size(); ++i) {
        const QueuedComponent queued = _destroyComponents[i];
        if (ObjectTable::IsAlive(queued.id)) DestroyComponentNow(*queued.component, _componentGraveyard);
    }
    for (size_t i = 0; i < _destroyObjects.size(); ++i) {
        const QueuedObject queued = _destroyObjects[i];
        if (ObjectTable::IsAlive(queued.id)) DestroyNow(*queued.object, _objectGraveyard);
        // Components queued by the object's callbacks.
        for (size_t j = 0; j < _destroyComponents.size(); ++j) {
            const QueuedComponent c = _destroyComponents[j];
            if (ObjectTable::IsAlive(c.id)) DestroyComponentNow(*c.component, _componentGraveyard);
        }
    }
    _destroyObjects.clear();
    _destroyComponents.clear();
    // Memory goes only after the whole flush, so pointers taken earlier in a callback stay readable.
    _objectGraveyard.clear();
    _componentGraveyard.clear();

    CloseHoles(_created, &Component::_createdSlot);
    CloseHoles(_updates, &Component::_updateSlot);
    CloseHoles(_lateUpdates, &Component::_lateUpdateSlot);
}

void Runtime::DestroyComponentNow(Component& component, std::vector<std::unique_ptr<Component>>& graveyard) {
    GameObject& owner = *component._gameObject;
    component.RunDestroy();
    OnComponentGone(component);
    auto& list = owner._components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it == list.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    graveyard.push_back(std::move(owned));
    graveyard.back()->MarkDead();
}

void Runtime::DestroyNow(GameObject& object, std::vector<std::unique_ptr<GameObject>>& graveyard) {
    // Children first; copy the list, their destruction edits it.
    const std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children)
        if (child->GetGameObject().IsAlive()) DestroyNow(child->GetGameObject(), graveyard);

    object._destroyQueued = true;
    if (object._scene->IsRunning()) {
        // Every OnDisable of the object before any of its OnDestroy.
        for (size_t i = 0; i < object._components.size(); ++i) object._components[i]->RunDisable();
        for (size_t i = 0; i < object._components.size(); ++i) object._components[i]->RunDestroy();
    }
    if (_observer) _observer->OnObjectDestroyed(object);
    for (auto& c : object._components) {
        OnComponentGone(*c);
        c->MarkDead();
    }
    object.GetTransform().MarkDead();
    object.MarkDead();

    Scene& scene = *object._scene;
    Transform& t = object.GetTransform();
    if (t.Parent()) t.DetachFromParent();
    else scene._roots.erase(std::remove(scene._roots.begin(), scene._roots.end(), &object), scene._roots.end());
    graveyard.push_back(scene.Release(object));
}

void Runtime::StartScene(Scene& scene) {
    // Active flags first, without callbacks (the scene is not running yet) ...
    for (GameObject* root : scene._roots) root->ApplyActive(true);
    scene._running = true;
    // ... then OnCreate/OnEnable in hierarchy order, over the order as it stood before the first
    // callback: callbacks may move objects out of the scene (to survive loads), re-parent, activate,
    // deactivate or create them. Created ones run their own callbacks, the flags guard against
    // running any twice, and no object's memory goes before the end of the frame.
    std::vector<GameObject*> order;
    order.reserve(scene._objects.size());
    scene.ForEachObject([&](GameObject& object) { order.push_back(&object); });
    for (GameObject* object : order)
        if (object->IsAlive() && object->_activeInHierarchy && !object->_destroyQueued) object->RunEnableCallbacks();
}

void Runtime::DestroyAllNow(Scene& scene) {
    std::vector<std::unique_ptr<GameObject>> graveyard;
    while (!scene._roots.empty()) DestroyNow(*scene._roots.front(), graveyard);
    // Objects that were never attached (none are, but a scene built by hand may hold some).
    while (!scene._objects.empty()) DestroyNow(*scene._objects.front(), graveyard);
    graveyard.clear();
    scene._running = false;
}

}  // namespace Engine
