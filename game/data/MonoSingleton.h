#pragma once
// MonoSingleton<T>: a component base whose one instance of T is found or created on first demand.
// Instance looks for an active T in the loaded scenes and, when there is none, creates an object
// "[<full name of T> - Singleton)]" with a T on it that survives every scene load. Once a T is
// destroyed or the application quits, Instance answers nullptr (with a warning) for the rest of
// the run: a scene-placed T is destroyed with its scene, a created one only at quit.
//
//     class DataManager : public MonoSingleton<DataManager> { protected: void Init() override; };
//     DataManager* manager = DataManager::Instance();

#include <cassert>
#include <mutex>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeName.h"

namespace Services::Data {

template <class T>
class MonoSingleton : public Engine::Component {
public:
    // The instance of T, found or created; nullptr after shut-down. Cheap once found.
    static T* Instance();

    // Runs Init: every T, created here or placed in a scene, initialises on its creation.
    void OnCreate() final { Init(); }
    // From here on Instance answers nullptr. A derived class that overrides these calls the base.
    void OnApplicationQuit() override { m_ShuttingDown = true; }
    void OnDestroy() override { m_ShuttingDown = true; }

    // TESTS AND HOSTS ONLY: forgets the instance and the shut-down, as at the start of a run (a
    // host starting the game again in the same process). Game code never calls it: a run has one
    // instance and, once shut down, stays so.
    static void ResetStaticsForTests() {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_ShuttingDown = false;
        m_Instance.Reset();
    }

protected:
    MonoSingleton() = default;
    // The instance's own set-up, run inside its creation. It must not ask for Instance (the lock
    // is held while a created instance initialises).
    virtual void Init() = 0;

    static inline bool m_ShuttingDown = false;
    static inline std::mutex m_Lock;
    static inline Engine::Ref<T> m_Instance;

private:
    static inline bool s_creating = false;
};

template <class T>
T* MonoSingleton<T>::Instance() {
    const std::string_view fullName = Engine::TypeNameOf<T>();
    if (m_ShuttingDown) {
        Engine::Log::Warning("[Singleton] Instance '" + std::string(fullName) + "' already destroyed. Returning null.");
        return nullptr;
    }
    assert(!s_creating && "MonoSingleton::Instance: asked from inside T::Init; Init must not ask for its own instance");

    std::lock_guard<std::mutex> lock(m_Lock);
    // A destroyed instance reads as absent.
    if (!m_Instance) m_Instance = Engine::FindFirstObjectOfType<T>();
    if (!m_Instance) {
        // Named at creation (the object trace shows it by this name) and only then given its T.
        Engine::GameObject& object = Engine::CreateGameObject("[" + std::string(fullName) + " - Singleton)]");
        s_creating = true;
        T& created = object.template AddComponent<T>();
        s_creating = false;
        m_Instance = created;
        Engine::DontDestroyOnLoad(object);
    }
    return m_Instance.Get();
}

}  // namespace Services::Data
