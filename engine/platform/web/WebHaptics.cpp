#include "engine/platform/web/WebHaptics.h"

#include <emscripten/emscripten.h>

EM_JS(int, tapewise_vibrate_available, (), {
    return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0;
});

// The pattern goes over as a plain array of milliseconds; a refused call (no user gesture yet, a
// page in the background) is no error for the game.
EM_JS(void, tapewise_vibrate, (const int* pattern, int count), {
    var ms = [];
    for (var i = 0; i < count; ++i) ms.push(HEAP32[(pattern >> 2) + i]);
    try { navigator.vibrate(ms.length == 1 ? ms[0] : ms); } catch (e) {}
});

namespace Engine {

namespace {
// Short and light for a selection, a longer single pulse as the impulse grows; heavy is a double knock.
constexpr int SELECTION[] = {8};
constexpr int LIGHT[] = {15};
constexpr int MEDIUM[] = {30};
constexpr int HEAVY[] = {45, 30, 45};
}  // namespace

std::span<const int> VibrationPattern(HapticImpulse impulse) {
    switch (impulse) {
        case HapticImpulse::Selection: return SELECTION;
        case HapticImpulse::Light: return LIGHT;
        case HapticImpulse::Medium: return MEDIUM;
        case HapticImpulse::Heavy: return HEAVY;
    }
    return LIGHT;
}

WebHaptics::WebHaptics() : _available(tapewise_vibrate_available() != 0) {}

void WebHaptics::Play(HapticImpulse impulse) {
    if (!_available) return;
    const std::span<const int> pattern = VibrationPattern(impulse);
    tapewise_vibrate(pattern.data(), int(pattern.size()));
}

}  // namespace Engine
