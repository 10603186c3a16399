/*
 * Carries a haptic request from the free function through the running engine's HapticsSystem to
 * its back end, and implements the recording one.
 */
#include "engine/core/Haptics.h"

#include "engine/core/Runtime.h"

namespace Engine {

std::string_view HapticImpulseName(HapticImpulse impulse) {
    switch (impulse) {
        case HapticImpulse::Selection: return "Selection";
        case HapticImpulse::Light: return "Light";
        case HapticImpulse::Medium: return "Medium";
        case HapticImpulse::Heavy: return "Heavy";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "Unknown";
}

void RecordingHaptics::Play(HapticImpulse impulse) {
    const Runtime* runtime = Runtime::Current();
    // Current() can be null, so an impulse recorded outside a runtime gets frame 0.
    _entries.push_back({impulse, runtime ? runtime->FrameCount() : 0});
}

int RecordingHaptics::Count(HapticImpulse impulse) const {
    int count = 0;
    for (const Entry& entry : _entries) count += entry.impulse == impulse;
    return count;
}

HapticsSystem::HapticsSystem(Runtime&) {}

namespace Haptics {
void Play(HapticImpulse impulse) { Runtime::Get().GetSystem<HapticsSystem>().Play(impulse); }
}  // namespace Haptics

}  // namespace Engine
