/*
 * Forwards each call to the preferences store with the caller's key unchanged.
 */
#include "game/data/LevelTutorial.h"

#include "engine/device/Prefs.h"

namespace Services::Data::Player {

// A stored -1 cannot be told from an absent key.
int32_t LevelTutorial::GetTutorValue(std::string_view key) const { return Engine::Prefs::GetInt(key, -1); }

void LevelTutorial::SaveIntData(std::string_view key, int32_t data) { Engine::Prefs::SetInt(key, data); }

void LevelTutorial::SaveStringData(std::string_view key, std::string_view data) { Engine::Prefs::SetString(key, data); }

// Large values may be rounded: 16777217 becomes 16777216 as a float.
void LevelTutorial::SaveFloatData(std::string_view key, int32_t data) { Engine::Prefs::SetFloat(key, float(data)); }

}  // namespace Services::Data::Player
