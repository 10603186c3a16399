#pragma once
// Haptics: the phone's haptic impulses, as game code asks for them. Game code calls
// Haptics::Play(impulse); the running engine's HapticsSystem hands the call to the current back
// end: the browser's vibration (engine/platform/web), or AbsentHaptics on a platform without a
// haptics device (the desktop, headless runs).

#include <cstdint>
#include <string_view>

#include "engine/core/System.h"

namespace Engine {

class Runtime;

enum class HapticImpulse : uint8_t { Selection, Light, Medium, Heavy };

// "Selection", "Light", "Medium" or "Heavy".
std::string_view HapticImpulseName(HapticImpulse impulse);

// A platform's haptics. Play returns at once; a device without haptics ignores the call.
class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Play(HapticImpulse impulse) = 0;
};

// A platform without a haptics device: plays nothing and keeps nothing. Given the platform's
// name it says so once, when the platform makes it; without one (headless runs and tests, where
// nobody holds a phone) it is silent.
class AbsentHaptics final : public IHaptics {
public:
    AbsentHaptics() = default;
    explicit AbsentHaptics(std::string_view platform);
    void Play(HapticImpulse) override {}
};

// Holds the running engine's haptics back end: a silent AbsentHaptics until the platform sets
// one. Runtime::GetSystem<HapticsSystem>() creates it; it takes no frame step.
class HapticsSystem final : public System {
public:
    explicit HapticsSystem(Runtime& runtime);

    // The platform's back end; not owned, it must outlive the runtime. nullptr: back to none.
    void SetBackend(IHaptics* backend) { _backend = backend ? backend : &_absent; }
    IHaptics& Backend() const { return *_backend; }

    // Muted (the player switched vibration off): impulses stop here and never reach the back end.
    void SetMuted(bool muted) { _muted = muted; }
    bool Muted() const { return _muted; }

    void Play(HapticImpulse impulse) {
        if (!_muted) _backend->Play(impulse);
    }

private:
    AbsentHaptics _absent;
    IHaptics* _backend = &_absent;
    bool _muted = false;
};

// Facade for game code: one impulse through the running engine's back end.
namespace Haptics {
void Play(HapticImpulse impulse);
}  // namespace Haptics

}  // namespace Engine
