#pragma once
// Preferences: the game's persistent key/value store (32-bit ints, 32-bit floats, strings by key).
// The store lives in memory and is written through a back end by the engine, never by game code:
// PreferencesSystem calls Flush() at the end of every frame and on quit, and Flush() writes only when
// something changed since the last successful write. Back ends: MemoryPreferencesBackend here (tests,
// headless runs), a durable file in engine/platform/PreferencesFile, the browser's storage on the web.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

// An entry of a kind this build does not know (written by a newer build). It is kept exactly as
// read and written back unchanged, so an older build never destroys a newer build's data.
struct UnknownPreference {
    char kind = '?';      // the kind letter as written
    std::string payload;  // everything after the key on its line, byte for byte
    bool operator==(const UnknownPreference&) const = default;
};

using PreferenceValue = std::variant<int32_t, float, std::string, UnknownPreference>;

// Every entry of a store, ordered by key (so a written file is the same for the same contents).
using PreferencesSnapshot = std::map<std::string, PreferenceValue, std::less<>>;

enum class PreferencesResult { Ok, Failed };

// Where a store's snapshot lives between runs. A back end reports its own failures in the log.
class IPreferencesBackend {
public:
    virtual ~IPreferencesBackend() = default;
    // Fills `out` with the saved snapshot (empty when nothing was saved yet). Failed: nothing could
    // be read; `out` is then empty.
    virtual PreferencesResult Load(PreferencesSnapshot& out) = 0;
    // Replaces the saved snapshot with this one. Failed: the previous snapshot is still the saved one.
    virtual PreferencesResult Save(const PreferencesSnapshot& snapshot) = 0;
};

// Keeps the snapshot in memory: tests and headless runs without a prefs file.
class MemoryPreferencesBackend final : public IPreferencesBackend {
public:
    MemoryPreferencesBackend() = default;
    explicit MemoryPreferencesBackend(PreferencesSnapshot initial) : _saved(std::move(initial)) {}

    PreferencesResult Load(PreferencesSnapshot& out) override;
    PreferencesResult Save(const PreferencesSnapshot& snapshot) override;

    const PreferencesSnapshot& Saved() const { return _saved; }
    // Number of Save calls so far: shows that a store writes only when something changed.
    int SaveCount() const { return _saveCount; }

private:
    PreferencesSnapshot _saved;
    int _saveCount = 0;
};

class Preferences {
public:
    // Loads the back end's snapshot now. The back end is not owned and must outlive the store.
    explicit Preferences(IPreferencesBackend& backend);
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // The value under `key`, or `defaultValue` when the key is absent or holds another kind
    // (a key saved as a float is not read by GetInt). O(log n).
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Stores the value under `key`, replacing a value of any kind. Setting the value the key already
    // holds (floats compared bit for bit) changes nothing and does not mark the store dirty.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // True when the key holds a value of any kind, including one this build does not know.
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // True when the store holds changes not yet written by the back end.
    bool IsDirty() const { return _dirty; }
    // Writes the store through the back end if it is dirty; false when that write failed, in which
    // case the store stays dirty and the next Flush tries again (the back end reports the failure).
    bool Flush();

    const PreferencesSnapshot& Snapshot() const { return _values; }

private:
    void Set(std::string_view key, PreferenceValue value);

    IPreferencesBackend& _backend;
    PreferencesSnapshot _values;
    bool _dirty = false;
};

}  // namespace Engine
