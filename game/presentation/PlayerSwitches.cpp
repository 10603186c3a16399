/*
 * Keeps the two switches as integers in the runtime's preferences store and turns them into mute
 * flags on the audio and haptics systems. The setters must save before calling Apply, because
 * Apply reads the store back; the other way round, the old value would stay in force.
 */
#include "game/presentation/PlayerSwitches.h"

#include "engine/audio/AudioSystem.h"
#include "engine/device/Haptics.h"
#include "engine/device/Preferences.h"
#include "engine/device/PreferencesSystem.h"
#include "engine/core/Runtime.h"

namespace Presentation::PlayerSwitches {

namespace {
// Any value but 0 counts as on, so a damaged entry never silences the game by surprise.
Engine::Preferences& Store(Engine::Runtime& runtime) { return runtime.GetSystem<Engine::PreferencesSystem>().Store(); }
// The 1 is the fallback for an absent key.
bool IsOn(Engine::Runtime& runtime, std::string_view key) { return Store(runtime).GetInt(key, 1) != 0; }
}  // namespace

bool SoundOn(Engine::Runtime& runtime) { return IsOn(runtime, SOUND_KEY); }
bool VibrationOn(Engine::Runtime& runtime) { return IsOn(runtime, VIBRATION_KEY); }

void SetSoundOn(Engine::Runtime& runtime, bool on) {
    Store(runtime).SetInt(SOUND_KEY, on ? 1 : 0);
    Apply(runtime);
}

void SetVibrationOn(Engine::Runtime& runtime, bool on) {
    Store(runtime).SetInt(VIBRATION_KEY, on ? 1 : 0);
    Apply(runtime);
}

void Apply(Engine::Runtime& runtime) {
    // Muting is the switch reversed: a stored 1 gives SetMuted(false).
    runtime.GetSystem<Engine::AudioSystem>().SetMuted(!SoundOn(runtime));
    runtime.GetSystem<Engine::HapticsSystem>().SetMuted(!VibrationOn(runtime));
}

}  // namespace Presentation::PlayerSwitches
