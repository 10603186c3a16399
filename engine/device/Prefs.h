#pragma once
// Prefs: the running engine's preferences store for game code (integer, float and string values
// by key). Values persist across runs; the engine writes them out at the end of a frame that
// changed them, so game code never saves explicitly.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/device/Preferences.h"
#include "engine/device/PreferencesSystem.h"

namespace Engine::Prefs {
// The running engine's store.
inline Preferences& Store() { return Runtime::Get().GetSystem<PreferencesSystem>().Store(); }

inline int32_t GetInt(std::string_view key, int32_t defaultValue = 0) { return Store().GetInt(key, defaultValue); }
inline float GetFloat(std::string_view key, float defaultValue = 0.0f) { return Store().GetFloat(key, defaultValue); }
inline std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
    return Store().GetString(key, defaultValue);
}
inline void SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
inline void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
inline void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
inline bool HasKey(std::string_view key) { return Store().HasKey(key); }
inline void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
}  // namespace Engine::Prefs
