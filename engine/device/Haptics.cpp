/*
 * Names the haptic impulses and passes game code's requests to the running engine's HapticsSystem,
 * where muting is applied.
 */
#include "engine/device/Haptics.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

std::string_view HapticImpulseName(HapticImpulse impulse) {
    switch (impulse) {
        case HapticImpulse::Selection: return "Selection";
        case HapticImpulse::Light: return "Light";
        case HapticImpulse::Medium: return "Medium";
        case HapticImpulse::Heavy: return "Heavy";
    }
    // Reached only by a value outside the enum; without a default label, compilers can warn about
    // an impulse that has no case.
    return "Unknown";
}

AbsentHaptics::AbsentHaptics(std::string_view platform) {
    Log::Message(std::string(platform) + " has no haptics device: haptic impulses are not played");
}

HapticsSystem::HapticsSystem(Runtime&) {}

namespace Haptics {
void Play(HapticImpulse impulse) { Runtime::Get().GetSystem<HapticsSystem>().Play(impulse); }
}  // namespace Haptics

}  // namespace Engine
