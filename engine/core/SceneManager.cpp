/*
 * Queues scene loads and carries them out later, when the frame loop calls ProcessPending. A
 * request is checked against the source and the build list when it is made, then waits in one
 * queue shared by immediate and asynchronous loads. When its turn comes, the new scene is built,
 * the old one destroyed, the new one started, and after that the listeners hear of it. The prefab
 * functions at the end go straight to the same source without queuing.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {

GameObject* ISceneSource::Instantiate(const std::string& name, Transform*, const Vector3*, const Quaternion*) {
    Log::Error("Instantiate('" + name + "'): the scenes' source has no prefabs to make instances of");
    return nullptr;
}

void FunctionSceneSource::Add(std::string name, Builder builder) {
    _builders.emplace_back(std::move(name), std::move(builder));
}

// The first builder with a matching name wins, so a second one added under the same name is not
// reached.
bool FunctionSceneSource::BuildScene(const std::string& name, Scene& scene) {
    for (auto& [builderName, builder] : _builders) {
        if (builderName != name) continue;
        builder(scene);
        return true;
    }
    Log::Error("FunctionSceneSource: no scene named '" + name + "'");
    return false;
}

std::vector<std::string> FunctionSceneSource::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : _builders) names.push_back(entry.first);
    return names;
}

SceneManager::SceneManager(Runtime& runtime)
    : _runtime(&runtime),
      _active(std::make_unique<Scene>(runtime, "Untitled", -1)),
      _persistent(std::make_unique<Scene>(runtime, "DontDestroyOnLoad", -1)) {
    // Both scenes begin empty with nothing to start, so they are marked running here instead of
    // going through the runtime's StartScene.
    _active->_running = true;
    _persistent->_running = true;
}

SceneManager::~SceneManager() = default;

int SceneManager::BuildIndexOf(const std::string& name) const {
    auto it = std::find(_buildList.begin(), _buildList.end(), name);
    return it == _buildList.end() ? -1 : int(it - _buildList.begin());
}

// The pointer leads into the build list and holds only until that list is replaced.
const std::string* SceneManager::NameAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= int(_buildList.size())) return nullptr;
    return &_buildList[size_t(buildIndex)];
}

bool SceneManager::Resolve(const std::string& name) const {
    if (BuildIndexOf(name) >= 0 && _source) return true;
    if (!_source) Log::Error("SceneManager: cannot load scene '" + name + "': no scene source is set");
    else Log::Error("SceneManager: cannot load scene '" + name + "': it is not in the build list");
    return false;
}

void SceneManager::LoadScene(const std::string& name) {
    if (Resolve(name)) Enqueue(name, 1, nullptr);
}

void SceneManager::LoadScene(int buildIndex) {
    if (const std::string* name = NameAt(buildIndex)) LoadScene(*name);
    else Log::Error("SceneManager: cannot load scene with build index " + std::to_string(buildIndex) +
                    ": the build list has " + std::to_string(_buildList.size()) + " scenes");
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto operation = std::make_shared<SceneLoadOperation>();
    operation->_sceneName = name;
    // A refused request is done at once with success still false, so a caller polling IsDone does
    // not wait forever.
    if (Resolve(name)) Enqueue(name, _asyncLoadFrames, operation);
    else operation->_done = true;
    return operation;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (const std::string* name = NameAt(buildIndex)) return LoadSceneAsync(*name);
    Log::Error("SceneManager: cannot load scene with build index " + std::to_string(buildIndex) +
               ": the build list has " + std::to_string(_buildList.size()) + " scenes");
    auto operation = std::make_shared<SceneLoadOperation>();
    operation->_done = true;
    return operation;
}

void SceneManager::Enqueue(const std::string& name, int frames, std::shared_ptr<SceneLoadOperation> operation) {
    _pending.push_back({name, frames, std::move(operation)});
}

void SceneManager::ProcessPending() {
    if (_pending.empty()) return;
    // Requests are served in order, one switch per frame; the head counts its frames down.
    Request& head = _pending.front();
    // Only the head counts down. With A queued for 1 frame and B for 3, A switches on the first
    // call and B on the fourth, because B's count starts after A has left.
    if (--head.framesLeft > 0) return;
    // The request is moved out and erased before the switch, because lifecycle calls made during
    // it may load another scene. That would grow the queue and could leave the head reference
    // dangling.
    Request request = std::move(head);
    _pending.erase(_pending.begin());
    const bool ok = Switch(request.name);
    // The operation is completed before the listeners run, so they already see it as done. A
    // failed load completes it too, but notifies nobody.
    if (request.operation) {
        request.operation->_succeeded = ok;
        request.operation->_done = true;
    }
    if (ok) NotifyLoaded(*_active);
}

bool SceneManager::Switch(const std::string& name) {
    // Build the new scene completely before touching the open one: a broken file changes nothing.
    auto scene = std::make_unique<Scene>(*_runtime, name, BuildIndexOf(name));
    if (!_source->BuildScene(name, *scene)) {
        Log::Error("SceneManager: scene '" + name + "' failed to load; the open scene stays");
        // The source may have created some objects before it failed, so they are removed through
        // the runtime before the scene itself goes.
        _runtime->DestroyAllNow(*scene);
        return false;
    }
    // The old scene is still the active one while its objects are destroyed. The new one takes its
    // place before it starts, so code run by its first lifecycle calls finds it through
    // ActiveScene.
    _runtime->DestroyAllNow(*_active);
    _active = std::move(scene);
    _runtime->StartScene(*_active);
    return true;
}

void SceneManager::NotifyLoaded(Scene& scene) {
    // By index over a count re-read each step; removed listeners leave a null callback until the
    // walk ends, so a listener removing itself never skips the next one.
    for (size_t i = 0; i < _listeners.size(); ++i) {
        if (!_listeners[i].callback) continue;
        // The callback is called through a copy: it may add a listener, which can reallocate the
        // list, or remove itself, which clears the stored function while it runs. A listener added
        // during the walk is called in the same walk.
        SceneLoadedCallback callback = _listeners[i].callback;
        callback(scene, LoadSceneMode::Single);
    }
    _listeners.erase(std::remove_if(_listeners.begin(), _listeners.end(), [](const Listener& l) { return !l.callback; }),
                     _listeners.end());
}

int SceneManager::AddSceneLoadedListener(SceneLoadedCallback callback) {
    // Ids only count upwards, so an old id does not come to mean a later listener.
    const int id = _nextListenerId++;
    _listeners.push_back({id, std::move(callback)});
    return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    // The entry is only emptied here, since erasing it would shift the indices of a walk in
    // progress. It is dropped at the end of the next notification, and an unknown id changes
    // nothing.
    for (Listener& listener : _listeners)
        if (listener.id == id) listener.callback = nullptr;
}

namespace {

GameObject* InstantiateFromScenes(const std::string& prefab, Transform* parent, const Vector3* position,
                                  const Quaternion* rotation) {
    ISceneSource* source = Runtime::Get().Scenes().Source();
    if (!source) {
        Log::Error("Instantiate('" + prefab + "'): the scenes have no source to make it from");
        return nullptr;
    }
    return source->Instantiate(prefab, parent, position, rotation);
}

}  // namespace

GameObject* Instantiate(const std::string& prefab, Transform* parent) {
    return InstantiateFromScenes(prefab, parent, nullptr, nullptr);
}

GameObject* Instantiate(const std::string& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    // The source receives the addresses of the caller's values, which may be temporaries, so they
    // are good only for the length of the call.
    return InstantiateFromScenes(prefab, parent, &position, &rotation);
}

}  // namespace Engine
