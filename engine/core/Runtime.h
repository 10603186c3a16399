#pragma once
// Runtime: the engine instance. It owns the scenes, the systems and the frame loop; the platform
// drives it by calling Frame() once per displayed frame (headless: as fast as it likes, with a
// fixed time step).
//
// One frame, in order (see FrameStep): input; time; a pending scene switch; Start of components
// not yet started; Update; routines due; navigation agents; tweens; animators; physics contacts; LateUpdate, camera
// rig, UI layout; render; end of frame: deferred destroys, then the systems' end-of-frame steps
// (the preferences written if changed).
//
// While paused a frame runs only input, UI layout (so buttons still click), render and the end of
// frame: no game time passes (DeltaTime is still the frame's time), and nothing starts, updates,
// walks, tweens, animates or touches.
//
// Game code reaches the running engine through the facades (Time::, Application::, Random::,
// Scenes(), CreateGameObject, Destroy, DontDestroyOnLoad), which use Runtime::Get().

#include <array>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/ContentFolders.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/System.h"

namespace Engine {

class Component;
class GameObject;
class Scene;

struct RuntimeSettings {
    float fixedDeltaTime = 1.0f / 60.0f;  // seconds per frame when the platform gives no real time
    float maxDeltaTime = 0.1f;            // real frame times are clamped to this (after a pause, say)
    uint64_t seed = 1;                    // the random generator's seed
};

// Told about objects coming and going (the headless runner's trace); nothing is called when none
// is set.
class IRuntimeObserver {
public:
    virtual ~IRuntimeObserver() = default;
    virtual void OnObjectCreated(GameObject&) {}
    virtual void OnObjectDestroyed(GameObject&) {}
    virtual void OnObjectActiveChanged(GameObject&, bool /*active*/) {}
};

class Runtime {
public:
    explicit Runtime(RuntimeSettings settings = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime whose frame is running, else the one created last. Asserts that there is one.
    static Runtime& Get();
    static Runtime* Current();

    // One frame with the fixed time step.
    void Frame();
    // One frame with a measured time step in seconds (clamped to 0..maxDeltaTime).
    void Frame(float realDeltaTime);
    // Tells every component the application quits (OnApplicationQuit), then every system
    // (System::OnQuit: the preferences are written). The runtime stays usable; the platform
    // decides when to stop calling Frame.
    void Quit();
    bool QuitRequested() const { return _quitRequested; }
    // Asks the platform to stop after this frame (Application::Quit()).
    void RequestQuit() { _quitRequested = true; }
    // Tells every component the application lost or regained the player's attention (the window's
    // focus, the page shown or hidden): OnApplicationFocus. The platform calls it outside a frame.
    void FocusChanged(bool hasFocus);

    // Paused frames hold the game still (see the top of this file); takes effect from the next frame.
    void SetPaused(bool paused) { _paused = paused; }
    bool Paused() const { return _paused; }

    SceneManager& Scenes() { return _scenes; }
    // The folders every loader reads (scenes, prefabs, settings, animator controllers, timelines),
    // first wins; "content" until the platform says otherwise.
    ContentFolders& Content() { return _content; }
    const ContentFolders& Content() const { return _content; }
    RandomGenerator& Rng() { return _random; }

    // Time.
    double Time() const { return _time; }
    float DeltaTime() const { return _deltaTime; }
    uint64_t FrameCount() const { return _frameCount; }
    const RuntimeSettings& Settings() const { return _settings; }
    void SetFixedDeltaTime(float seconds) { _settings.fixedDeltaTime = seconds; }
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    int VSyncCount() const { return _vSyncCount; }
    void SetVSyncCount(int count) { _vSyncCount = count < 0 ? 0 : (count > 4 ? 4 : count); }

    // Systems: created on first use with T(Runtime&), destroyed with the runtime (after the scenes).
    template <class T>
    T& GetSystem();
    template <class T>
    T* FindSystem() const;
    // Steps system in the given step of every frame, after the systems added before it.
    void AddStep(FrameStep step, System* system);

    // Objects.
    GameObject& CreateGameObject(std::string name);
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Moves the object's root into the persistent scene, so it survives every later scene load.
    void DontDestroyOnLoad(GameObject& object);
    // The first T (class or interface) on an active object, in the active scene then the persistent one.
    template <class T>
    T* FindFirstObjectOfType() const;

    void SetObserver(IRuntimeObserver* observer) { _observer = observer; }
    // Number of components that have run OnCreate and not yet been destroyed.
    int LiveComponentCount() const { return _liveComponents; }

private:
    friend class GameObject;
    friend class Component;
    friend class Scene;
    friend class SceneManager;

    void RunFrame();
    void RunPausedFrame();
    void RunStep(FrameStep step);
    void RunStarts();
    void RunUpdates(bool late);
    void FlushDestroys();
    // Starts a built scene: OnCreate/OnEnable in hierarchy order for its active objects.
    void StartScene(Scene& scene);
    // Destroys every object of a scene at once (unload).
    void DestroyAllNow(Scene& scene);
    void DestroyNow(GameObject& object, std::vector<std::unique_ptr<GameObject>>& graveyard);
    void DestroyComponentNow(Component& component, std::vector<std::unique_ptr<Component>>& graveyard);

    // Component bookkeeping, called by GameObject.
    void OnComponentCreated(Component& component);
    void OnComponentEnabled(Component& component);
    void OnComponentGone(Component& component);
    // Component::Update or LateUpdate ran for a type that does not override it: the component
    // leaves that list, and components of its type created later never join it.
    void OnInheritedUpdate(Component& component, bool late);
    void NotifyCreated(GameObject& object);
    void NotifyActiveChanged(GameObject& object, bool active);

    struct QueuedObject {
        GameObject* object;
        ObjectId id;
    };
    struct QueuedComponent {
        Component* component;
        ObjectId id;
    };

    RuntimeSettings _settings;
    ContentFolders _content;
    RandomGenerator _random;
    IRuntimeObserver* _observer = nullptr;
    double _time = 0;
    float _deltaTime = 0;
    float _nextDeltaTime = 0;
    uint64_t _frameCount = 0;
    int _targetFrameRate = -1;
    int _vSyncCount = 1;
    bool _quitRequested = false;
    bool _paused = false;
    bool _inFrame = false;
    Runtime* _previousCurrent = nullptr;

    std::vector<std::pair<std::type_index, std::unique_ptr<System>>> _systems;
    std::array<std::vector<System*>, size_t(FrameStep::Count)> _steps;

    // A list of components in creation order whose holes (null) are closed at the end of the frame.
    struct ComponentList {
        std::vector<Component*> items;
        bool hasHoles = false;
    };
    // What the runtime has learnt about a component type: which of the two methods it leaves as
    // the base's empty one.
    struct TypeUpdates {
        bool inheritsUpdate = false;
        bool inheritsLateUpdate = false;
    };
    void Unlist(ComponentList& list, int& slot);
    void CloseHoles(ComponentList& list, int Component::*slot);

    ComponentList _created;      // every created component (OnApplicationQuit)
    ComponentList _updates;      // those whose type may override Update ...
    ComponentList _lateUpdates;  // ... and LateUpdate; one that does not leaves after its first call
    std::unordered_map<std::type_index, TypeUpdates> _typeUpdates;
    std::vector<QueuedComponent> _startQueue, _startBatch;
    std::vector<QueuedObject> _destroyObjects;
    std::vector<QueuedComponent> _destroyComponents;
    std::vector<std::unique_ptr<GameObject>> _objectGraveyard;
    std::vector<std::unique_ptr<Component>> _componentGraveyard;
    int _liveComponents = 0;

    // Declared last: destroyed first, so scene unloading can still use everything above.
    SceneManager _scenes;
};

// Facades over the running engine, for game code.
namespace Time {
inline float DeltaTime() { return Runtime::Get().DeltaTime(); }
// Game time in seconds since the engine started.
inline float GameTime() { return float(Runtime::Get().Time()); }
inline uint64_t FrameCount() { return Runtime::Get().FrameCount(); }
}  // namespace Time

namespace Application {
inline int TargetFrameRate() { return Runtime::Get().TargetFrameRate(); }
inline void SetTargetFrameRate(int fps) { Runtime::Get().SetTargetFrameRate(fps); }
inline int VSyncCount() { return Runtime::Get().VSyncCount(); }
inline void SetVSyncCount(int count) { Runtime::Get().SetVSyncCount(count); }
inline void Quit() { Runtime::Get().RequestQuit(); }
inline bool IsPaused() { return Runtime::Get().Paused(); }
inline void SetPaused(bool paused) { Runtime::Get().SetPaused(paused); }
}  // namespace Application

inline SceneManager& Scenes() { return Runtime::Get().Scenes(); }
// A new active object at the origin of the active scene.
inline GameObject& CreateGameObject(std::string name) { return Runtime::Get().CreateGameObject(std::move(name)); }
inline void Destroy(GameObject& object) { Runtime::Get().Destroy(object); }
inline void Destroy(Component& component) { Runtime::Get().Destroy(component); }
inline void DontDestroyOnLoad(GameObject& object) { Runtime::Get().DontDestroyOnLoad(object); }
template <class T>
T* FindFirstObjectOfType() {
    return Runtime::Get().FindFirstObjectOfType<T>();
}

template <class T>
T& Runtime::GetSystem() {
    if (T* found = FindSystem<T>()) return *found;
    auto system = std::make_unique<T>(*this);
    T& created = *system;
    _systems.emplace_back(std::type_index(typeid(T)), std::move(system));
    return created;
}

template <class T>
T* Runtime::FindSystem() const {
    // By where the type's name lies first: one program keeps one name per type, and type_info's ==
    // compares the names' text with every system passed over (UI layout asks for the screen's
    // system millions of times a tour).
    const char* name = typeid(T).name();
    for (const auto& [type, system] : _systems)
        if (type.name() == name) return static_cast<T*>(system.get());
    for (const auto& [type, system] : _systems)
        if (type == std::type_index(typeid(T))) return static_cast<T*>(system.get());
    return nullptr;
}

}  // namespace Engine

#include "engine/core/Scene.h"

namespace Engine {
template <class T>
T* Runtime::FindFirstObjectOfType() const {
    if (T* found = _scenes.ActiveScene().FindFirst<T>()) return found;
    return _scenes.PersistentScene().FindFirst<T>();
}
}  // namespace Engine
