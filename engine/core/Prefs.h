#pragma once
// Prefs: the running engine's preferences store for game code (integer, float and string values
// by key). Values persist across runs; the engine writes them out at the end of a frame that
// changed them, so game code never saves explicitly.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Preferences.h"
#include "engine/core/Runtime.h"

namespace Engine::Prefs {
inline int32_t GetInt(std::string_view key, int32_t defaultValue = 0) { return Runtime::Get().Prefs().GetInt(key, defaultValue); }
inline float GetFloat(std::string_view key, float defaultValue = 0.0f) { return Runtime::Get().Prefs().GetFloat(key, defaultValue); }
inline std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
    return Runtime::Get().Prefs().GetString(key, defaultValue);
}
inline void SetInt(std::string_view key, int32_t value) { Runtime::Get().Prefs().SetInt(key, value); }
inline void SetFloat(std::string_view key, float value) { Runtime::Get().Prefs().SetFloat(key, value); }
inline void SetString(std::string_view key, std::string_view value) { Runtime::Get().Prefs().SetString(key, value); }
inline bool HasKey(std::string_view key) { return Runtime::Get().Prefs().HasKey(key); }
inline void DeleteKey(std::string_view key) { Runtime::Get().Prefs().DeleteKey(key); }
}  // namespace Engine::Prefs
