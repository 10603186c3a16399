#pragma once
// SceneManager: the build list (scene names by build index), the active scene, loads that replace
// every open scene, and the scene-loaded notification. Objects marked to survive loads live in the
// persistent scene and are never unloaded.
//
// A load never happens inside the call that asks for it: LoadScene switches at the start of the
// next frame; LoadSceneAsync switches after the configured number of frames (at least one) and its
// operation reads done from that frame on. A scene file is fully built before anything is
// unloaded, so a broken file leaves the open scenes as they were.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class GameObject;
class Runtime;
class Scene;
class Transform;

enum class LoadSceneMode { Single, Additive };

// Builds a named scene's objects into a scene that is not running yet; false (after logging what
// is wrong and where) when the scene cannot be built. The content loader is the real source.
class ISceneSource {
public:
    virtual ~ISceneSource() = default;
    virtual bool BuildScene(const std::string& name, Scene& scene) = 0;
    // A new instance of the prefab <name> under parent, or a new root of the active scene, placed
    // at the world position and rotation when given; nullptr (after logging why) when it cannot be
    // made. A source without prefabs (this default) makes none.
    virtual GameObject* Instantiate(const std::string& name, Transform* parent, const Vector3* position,
                                    const Quaternion* rotation);
};

// A scene source made of functions, for tests and small programs.
class FunctionSceneSource final : public ISceneSource {
public:
    using Builder = std::function<void(Scene&)>;
    void Add(std::string name, Builder builder);
    bool BuildScene(const std::string& name, Scene& scene) override;
    std::vector<std::string> Names() const;

private:
    std::vector<std::pair<std::string, Builder>> _builders;
};

// The progress of one asynchronous load, shared between the manager and whoever asked.
class SceneLoadOperation {
public:
    bool IsDone() const { return _done; }
    // True when the scene was loaded; false while loading and after a failed load.
    bool Succeeded() const { return _succeeded; }
    const std::string& SceneName() const { return _sceneName; }

private:
    friend class SceneManager;
    std::string _sceneName;
    bool _done = false;
    bool _succeeded = false;
};

class SceneManager {
public:
    using SceneLoadedCallback = std::function<void(Scene&, LoadSceneMode)>;

    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    void SetSource(ISceneSource* source) { _source = source; }
    // Where scenes are built from (the content loader, for prefab instances at run time), or nullptr.
    ISceneSource* Source() const { return _source; }
    void SetBuildList(std::vector<std::string> names) { _buildList = std::move(names); }
    const std::vector<std::string>& BuildList() const { return _buildList; }
    // Build index of a scene name, or -1.
    int BuildIndexOf(const std::string& name) const;

    // The scene loads replace; before the first load an empty scene named "Untitled".
    Scene& ActiveScene() const { return *_active; }
    // Where objects marked to survive scene loads live.
    Scene& PersistentScene() const { return *_persistent; }

    // Replace every open scene at the start of the next frame. An unknown name logs an error and
    // changes nothing.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    // The same, after AsyncLoadFrames() frames; the operation is done (and failed) at once for an
    // unknown scene.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
    // Frames an asynchronous load takes, at least 1 (the headless runner can make loads slower so
    // tests can act while one is under way).
    void SetAsyncLoadFrames(int frames) { _asyncLoadFrames = frames < 1 ? 1 : frames; }
    int AsyncLoadFrames() const { return _asyncLoadFrames; }
    bool IsLoadPending() const { return !_pending.empty(); }

    // The scene-loaded notification: called after a loaded scene's OnCreate/OnEnable pass. A
    // listener may remove itself (or others) while it is being called.
    int AddSceneLoadedListener(SceneLoadedCallback callback);
    void RemoveSceneLoadedListener(int id);

    // Runs the frame's pending switch, if one is due (the frame loop's scene-switch step).
    void ProcessPending();

private:
    friend class Runtime;
    struct Request {
        std::string name;
        int framesLeft;
        std::shared_ptr<SceneLoadOperation> operation;  // empty for synchronous loads
    };
    struct Listener {
        int id;
        SceneLoadedCallback callback;
    };

    bool Resolve(const std::string& name) const;
    const std::string* NameAt(int buildIndex) const;
    void Enqueue(const std::string& name, int frames, std::shared_ptr<SceneLoadOperation> operation);
    bool Switch(const std::string& name);
    void NotifyLoaded(Scene& scene);

    Runtime* _runtime;
    ISceneSource* _source = nullptr;
    std::vector<std::string> _buildList;
    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    std::vector<Request> _pending;
    std::vector<Listener> _listeners;
    int _nextListenerId = 1;
    int _asyncLoadFrames = 1;
};

// Facades for game code: a prefab instance made by the running engine's scene source (the content
// folder), as ISceneSource::Instantiate; nullptr (after logging why) when it cannot be made.
GameObject* Instantiate(const std::string& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const std::string& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace Engine
