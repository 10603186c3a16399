#pragma once
// LocalStoragePreferences: the preferences store's back end in the browser: the whole snapshot as one
// local-storage item ("tapewise.prefs"), in the text the preferences file uses (checksummed), so a
// damaged item is recognised. Writes replace the item at once: there is no half-written state.
//
// Storage may refuse: a full quota, storage turned off, a private mode that throws on every call.
// The first refusal is reported (error level, naming the item and the browser's reason); play goes
// on with the values in memory, and the store stays dirty. While writes fail, a new attempt is made
// at most every RETRY_SECONDS, or at once after RetryNow() (the page being hidden), so a failing
// store costs no exception per frame. A damaged item is reported, kept aside under
// "tapewise.prefs.corrupt" (never overwriting one kept before), and the store starts empty.

#include <string>
#include <string_view>

#include "engine/device/Preferences.h"

namespace Engine {

// A key/value storage with the browser's failure modes: local storage itself, or a test double.
class IBrowserStorage {
public:
    enum class Status { Ok, Missing, Refused };
    virtual ~IBrowserStorage() = default;
    // Missing: no item under the key. Refused: the call threw; `error` holds "Name: message".
    virtual Status Get(std::string_view key, std::string& value, std::string& error) = 0;
    virtual Status Set(std::string_view key, std::string_view value, std::string& error) = 0;
    // Seconds of a monotonic clock (retry pacing).
    virtual double Now() const = 0;
};

// window.localStorage; a storage that is absent counts as refusing every call.
class BrowserLocalStorage final : public IBrowserStorage {
public:
    Status Get(std::string_view key, std::string& value, std::string& error) override;
    Status Set(std::string_view key, std::string_view value, std::string& error) override;
    double Now() const override;
};

class LocalStoragePreferences final : public IPreferencesBackend {
public:
    static constexpr std::string_view DEFAULT_KEY = "tapewise.prefs";
    // Seconds between write attempts while the storage refuses.
    static constexpr double RETRY_SECONDS = 5.0;

    // The storage is not owned and must outlive the back end.
    explicit LocalStoragePreferences(IBrowserStorage& storage, std::string key = std::string(DEFAULT_KEY));

    // Missing item: an empty snapshot. Refused: Failed, reported once. Damaged: kept aside, empty.
    PreferencesResult Load(PreferencesSnapshot& out) override;
    // The whole snapshot as the item's new text. Failed while refused (reported once, then paced).
    PreferencesResult Save(const PreferencesSnapshot& snapshot) override;

    // Lets the next Save try at once even while refusals are being paced.
    void RetryNow() { _nextAttempt = 0; }
    // Refusals reported so far: a refusal after a successful save is reported again. The page tells
    // the player when this grows (progress will not survive the tab).
    int RefusalsReported() const { return _refusalsReported; }
    // The item the snapshot lives in.
    const std::string& Key() const { return _key; }
    // The item a damaged snapshot is kept in.
    std::string CorruptKey() const { return _key + ".corrupt"; }

private:
    void ReportOnce(bool& reported, const std::string& text);

    IBrowserStorage& _storage;
    std::string _key;
    std::string _text;  // reused between saves
    double _nextAttempt = 0;
    int _refusalsReported = 0;
    bool _readReported = false;
    bool _writeReported = false;
};

}  // namespace Engine
