/*
 * Holds the whole store in a map, loaded once at construction. Getters read the map; setters and
 * deletes change it and mark it dirty only on a real change. Flush hands the complete snapshot to
 * the back end, so one save covers all changes since the last successful one.
 */
#include "engine/device/Preferences.h"

#include <cstring>

namespace Engine {

namespace {
// std::bit_cast is missing from the web toolchain's library.
uint32_t BitsOf(float value) {
    uint32_t bits;
    // Copying the bytes is the well-defined way to read a float's bits; a pointer cast would break
    // the aliasing rules.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Floats compare by bits: -0 differs from 0 and a NaN equals itself, so a write keeps exactly what
// was set and setting the same NaN twice is no change.
bool SameValue(const PreferenceValue& a, const PreferenceValue& b) {
    if (a.index() != b.index()) return false;
    // The variant's own == would call 0 and -0 equal and a NaN unequal to itself, which would lose
    // the first change and mark the store dirty on every repeat of the second.
    if (const float* fa = std::get_if<float>(&a)) {
        return BitsOf(*fa) == BitsOf(std::get<float>(b));
    }
    return a == b;
}

template <typename T>
const T* Find(const PreferencesSnapshot& values, std::string_view key) {
    auto it = values.find(key);
    // get_if gives nullptr when the entry holds another kind, so a missing key and a mismatched
    // one both lead the getters to their default.
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

PreferencesResult MemoryPreferencesBackend::Load(PreferencesSnapshot& out) {
    out = _saved;
    return PreferencesResult::Ok;
}

PreferencesResult MemoryPreferencesBackend::Save(const PreferencesSnapshot& snapshot) {
    _saved = snapshot;
    ++_saveCount;
    return PreferencesResult::Ok;
}

Preferences::Preferences(IPreferencesBackend& backend) : _backend(backend) {
    // A failed load leaves the store empty but not dirty, so Flush writes nothing until something
    // is set.
    if (_backend.Load(_values) != PreferencesResult::Ok) _values.clear();
}

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) const {
    const int32_t* value = Find<int32_t>(_values, key);
    return value ? *value : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(_values, key);
    return value ? *value : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(_values, key);
    return value ? *value : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int32_t value) { Set(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Set(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

// A change of kind counts as a change: a key holding int 1 that is set to float 1 is replaced and
// marks the store dirty.
void Preferences::Set(std::string_view key, PreferenceValue value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), std::move(value));
    } else if (!SameValue(it->second, value)) {
        it->second = std::move(value);
    } else {
        return;
    }
    _dirty = true;
}

bool Preferences::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void Preferences::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    // Deleting an absent key must not mark the store dirty, or the next Flush would save unchanged
    // contents.
    if (it == _values.end()) return;
    _values.erase(it);
    _dirty = true;
}

void Preferences::DeleteAll() {
    if (_values.empty()) return;
    _values.clear();
    _dirty = true;
}

bool Preferences::Flush() {
    if (!_dirty) return true;
    if (_backend.Save(_values) != PreferencesResult::Ok) return false;
    _dirty = false;
    return true;
}

}  // namespace Engine
