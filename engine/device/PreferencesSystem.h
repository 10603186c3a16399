#pragma once
// PreferencesSystem: holds the running engine's preferences store and writes it at the end of
// every frame that changed it, as an ordinary end-of-frame step, and on quit (System::OnQuit).
// Until the platform gives its own store (a file, the browser's storage) it is an in-memory one.
// Made on first use, by the host as it sets the platform's store or by the first Prefs:: call.

#include "engine/core/System.h"
#include "engine/device/Preferences.h"

namespace Engine {

class Runtime;

class PreferencesSystem final : public System {
public:
    explicit PreferencesSystem(Runtime& runtime);

    Preferences& Store() const { return *_store; }
    // The platform's store; not owned, it must outlive the runtime. nullptr: back to the in-memory one.
    void SetStore(Preferences* store) { _store = store ? store : &_memory; }

    void Step(FrameStep) override { _store->Flush(); }
    void OnQuit() override { _store->Flush(); }

private:
    MemoryPreferencesBackend _memoryBackend;
    Preferences _memory{_memoryBackend};
    Preferences* _store = &_memory;
};

}  // namespace Engine
