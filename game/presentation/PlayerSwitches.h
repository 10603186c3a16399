#pragma once
// PlayerSwitches: the player's sound and vibration switches. Both are kept in the preferences store
// (keys "SoundOn" and "VibrationOn", 1 on, 0 off; on when absent) and applied to the engine: sound
// off mutes the audio system, vibration off mutes the haptics system, so no impulse reaches the
// device. The game host applies them before the first frame of a start; the pause panel flips them.

#include <string_view>

namespace Engine {
class Runtime;
}

namespace Presentation::PlayerSwitches {

inline constexpr std::string_view SOUND_KEY = "SoundOn";
inline constexpr std::string_view VIBRATION_KEY = "VibrationOn";

bool SoundOn(Engine::Runtime& runtime);
bool VibrationOn(Engine::Runtime& runtime);
// Saves the switch and applies it at once.
void SetSoundOn(Engine::Runtime& runtime, bool on);
void SetVibrationOn(Engine::Runtime& runtime, bool on);
// Applies both saved switches to the runtime's audio and haptics systems.
void Apply(Engine::Runtime& runtime);

}  // namespace Presentation::PlayerSwitches
