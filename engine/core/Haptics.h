#pragma once
// Haptics: the phone's haptic impulses, as game code asks for them. Game code calls
// Haptics::Play(impulse); the running engine's HapticsSystem hands the call to the current back
// end. Back ends: RecordingHaptics here (every call kept with its frame number), which headless
// runs and tests read and which the desktop keeps too, having no haptics device; the browser's
// vibration in engine/platform/web.

#include <cstdint>
#include <string_view>
#include <vector>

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

// Keeps every impulse with the frame it was asked for in; plays nothing.
class RecordingHaptics final : public IHaptics {
public:
    struct Entry {
        HapticImpulse impulse;
        uint64_t frame;  // the runtime's frame count at the call (0 outside a runtime)
    };
    void Play(HapticImpulse impulse) override;

    const std::vector<Entry>& Entries() const { return _entries; }
    // Number of recorded impulses of that kind.
    int Count(HapticImpulse impulse) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;
};

// Holds the running engine's haptics back end: its own RecordingHaptics until the platform sets
// one. Runtime::GetSystem<HapticsSystem>() creates it; it takes no frame step.
class HapticsSystem final : public System {
public:
    explicit HapticsSystem(Runtime& runtime);

    // The platform's back end; not owned, it must outlive the runtime. nullptr: back to recording.
    void SetBackend(IHaptics* backend) { _backend = backend ? backend : &_recording; }
    IHaptics& Backend() const { return *_backend; }
    // The built-in recording back end (what headless runs and tests read).
    RecordingHaptics& Recording() { return _recording; }

    void Play(HapticImpulse impulse) { _backend->Play(impulse); }

private:
    RecordingHaptics _recording;
    IHaptics* _backend = &_recording;
};

// Facade for game code: one impulse through the running engine's back end.
namespace Haptics {
void Play(HapticImpulse impulse);
}  // namespace Haptics

}  // namespace Engine
