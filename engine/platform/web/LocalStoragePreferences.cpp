/*
 * Moves a preferences snapshot between memory and one browser storage item: Load parses the item's
 * text into a snapshot, and Save formats a snapshot and writes it whole. Text that fails to parse
 * is set aside by Load. The two keep separate reported flags, so a refused read does not silence
 * the first refused write; Save also paces its attempts through _nextAttempt.
 */
#include "engine/platform/web/LocalStoragePreferences.h"

#include "engine/core/Log.h"
#include "engine/platform/PreferencesFile.h"

namespace Engine {

LocalStoragePreferences::LocalStoragePreferences(IBrowserStorage& storage, std::string key)
    : _storage(storage), _key(std::move(key)) {}

void LocalStoragePreferences::ReportOnce(bool& reported, const std::string& text) {
    if (reported) return;
    reported = true;
    ++_refusalsReported;
    Log::Error(text);
}

PreferencesResult LocalStoragePreferences::Load(PreferencesSnapshot& out) {
    out.clear();
    std::string text, error;
    switch (_storage.Get(_key, text, error)) {
        case IBrowserStorage::Status::Missing: return PreferencesResult::Ok;
        case IBrowserStorage::Status::Refused:
            ReportOnce(_readReported, "preferences: local storage refused to read \"" + _key + "\" (" + error +
                                          "); this session starts from defaults and keeps its progress in memory");
            return PreferencesResult::Failed;
        case IBrowserStorage::Status::Ok: break;
    }
    std::string reason;
    if (ParsePreferencesText(text, out, reason)) return PreferencesResult::Ok;
    out.clear();
    // Keep the damaged text where a later look can find it; an earlier one kept aside stays.
    std::string kept;
    const std::string corruptKey = CorruptKey();
    std::string message = "preferences: local storage item \"" + _key + "\" is damaged (" + reason + ")";
    // The read only probes: && lets the Set run solely on Missing, so a refused probe writes
    // nothing and the message then names no copy.
    if (_storage.Get(corruptKey, kept, error) == IBrowserStorage::Status::Missing &&
        _storage.Set(corruptKey, text, error) == IBrowserStorage::Status::Ok)
        message += ", kept as \"" + corruptKey + "\"";
    Log::Error(message + "; starting from defaults");
    return PreferencesResult::Ok;
}

PreferencesResult LocalStoragePreferences::Save(const PreferencesSnapshot& snapshot) {
    const double now = _storage.Now();
    if (now < _nextAttempt) return PreferencesResult::Failed;
    _text = FormatPreferencesText(snapshot);
    std::string error;
    if (_storage.Set(_key, _text, error) == IBrowserStorage::Status::Ok) {
        _nextAttempt = 0;
        // A later refusal starts a new run of failures and earns its own report.
        _writeReported = false;
        return PreferencesResult::Ok;
    }
    // Refused at 12.0 s, _nextAttempt becomes 17.0: a Save at 14.0 fails above without formatting
    // or touching storage, one at 17.0 tries again.
    _nextAttempt = now + RETRY_SECONDS;
    ReportOnce(_writeReported, "preferences: local storage refused to save \"" + _key + "\" (" + error +
                                   "); progress is kept in memory and saving is tried again");
    return PreferencesResult::Failed;
}

}  // namespace Engine
