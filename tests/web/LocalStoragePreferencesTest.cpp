// Preferences in the browser's local storage, over a storage double that fails the way browsers do.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/device/Preferences.h"
#include "engine/platform/PreferencesFile.h"
#include "engine/platform/web/LocalStoragePreferences.h"

namespace Engine {
namespace {

// Keeps items in a map and lets a test switch refusals on and move the clock by hand, so retry
// timing never depends on real time. Reads and writes are refused separately, and a refused write
// leaves the stored item as it was.
class FakeStorage final : public IBrowserStorage {
public:
    // The transparent comparator lets find take a string_view without building a string first.
    std::map<std::string, std::string, std::less<>> items;
    bool refuseReads = false;
    bool refuseWrites = false;
    int writes = 0;
    double now = 0;

    Status Get(std::string_view key, std::string& value, std::string& error) override {
        // The comma sets the error text first and then returns Refused; value is left untouched.
        if (refuseReads) return error = "SecurityError: storage is disabled", Status::Refused;
        auto it = items.find(key);
        if (it == items.end()) return Status::Missing;
        value = it->second;
        return Status::Ok;
    }
    Status Set(std::string_view key, std::string_view value, std::string& error) override {
        // Counted before the refusal, so the tests can see attempts that failed too.
        ++writes;
        if (refuseWrites) return error = "QuotaExceededError: the quota has been exceeded.", Status::Refused;
        items[std::string(key)] = value;
        return Status::Ok;
    }
    double Now() const override { return now; }
};

TEST(LocalStoragePreferencesTest, AStoreWrittenIsReadBackByTheNextPage) {
    FakeStorage storage;
    {
        // This pair is gone before the next one is made, so the values can only travel through the
        // storage.
        LocalStoragePreferences backend(storage);
        Preferences prefs(backend);
        prefs.SetInt("NextSceneName", 2);
        prefs.SetString("Name", "Ann Lee");
        ASSERT_TRUE(prefs.Flush());
    }
    ASSERT_TRUE(storage.items.count("tapewise.prefs"));
    LocalStoragePreferences backend(storage);
    Preferences prefs(backend);
    EXPECT_EQ(prefs.GetInt("NextSceneName"), 2);
    EXPECT_EQ(prefs.GetString("Name"), "Ann Lee");
}

TEST(LocalStoragePreferencesTest, ARefusedWriteIsReportedOncePlayGoesOnAndTheStoreStaysDirty) {
    FakeStorage storage;
    storage.refuseWrites = true;
    LogCapture log;
    LocalStoragePreferences backend(storage);
    Preferences prefs(backend);
    prefs.SetInt("NextSceneName", 1);
    EXPECT_FALSE(prefs.Flush());
    EXPECT_EQ(prefs.GetInt("NextSceneName"), 1) << "the value lives on in memory";
    EXPECT_TRUE(prefs.IsDirty());
    // Every frame flushes a dirty store; inside the retry time no attempt reaches the storage.
    for (int frame = 0; frame < 100; ++frame) prefs.Flush();
    // The first flush made this one write; the clock stands at 0 through the hundred that follow.
    EXPECT_EQ(storage.writes, 1);
    // The last attempt was at 0, so exactly RETRY_SECONDS later is already late enough.
    storage.now = LocalStoragePreferences::RETRY_SECONDS;
    EXPECT_FALSE(prefs.Flush());
    EXPECT_EQ(storage.writes, 2);
    // The page being hidden tries at once.
    backend.RetryNow();
    // The clock has not moved since the second attempt, so only RetryNow lets this one through.
    EXPECT_FALSE(prefs.Flush());
    EXPECT_EQ(storage.writes, 3);
    EXPECT_EQ(log.Count(LogLevel::Error, "local storage refused to save \"tapewise.prefs\" (QuotaExceededError"), 1);
    // Three refused writes leave a single log entry in all.
    EXPECT_EQ(log.Entries().size(), 1u);
    // Storage back: the whole store is written and the store is clean.
    storage.refuseWrites = false;
    // The clock still stands at the last refusal, so without this call the flush would fall inside
    // the retry time.
    backend.RetryNow();
    EXPECT_TRUE(prefs.Flush());
    EXPECT_FALSE(prefs.IsDirty());
    // The value set before the first refusal arrives without being set again.
    EXPECT_NE(storage.items["tapewise.prefs"].find("i NextSceneName 1"), std::string::npos);
}

TEST(LocalStoragePreferencesTest, ARefusedReadStartsFromDefaultsAndIsReportedOnce) {
    FakeStorage storage;
    storage.refuseReads = true;
    LogCapture log;
    LocalStoragePreferences backend(storage);
    Preferences prefs(backend);
    EXPECT_FALSE(prefs.HasKey("NextSceneName"));
    PreferencesSnapshot again;
    // Unlike a missing item, a refused read is a failure, but loading again adds no second
    // message.
    EXPECT_EQ(backend.Load(again), PreferencesResult::Failed);
    EXPECT_EQ(log.Count(LogLevel::Error, "refused to read \"tapewise.prefs\" (SecurityError"), 1);
}

TEST(LocalStoragePreferencesTest, ADamagedItemIsKeptAsideOnceAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string text;
    };
    std::string valid = FormatPreferencesText({{"NextSceneName", int32_t(3)}});
    std::string flipped = valid;
    // Changes the first '3' and keeps the length; the stored value 3 ensures there is one to find.
    flipped[flipped.find('3')] = '4';
    const Case cases[] = {{"not ours", "hello"}, {"bad checksum", flipped}, {"truncated", valid.substr(0, 20)}};
    for (const Case& c : cases) {
        FakeStorage storage;
        storage.items["tapewise.prefs"] = c.text;
        // An occupied place for the kept copy, so the first load has something it must not
        // overwrite.
        storage.items["tapewise.prefs.corrupt"] = "older";
        LogCapture log;
        {
            LocalStoragePreferences backend(storage);
            Preferences prefs(backend);
            EXPECT_FALSE(prefs.HasKey("NextSceneName")) << c.name;
            EXPECT_EQ(log.Count(LogLevel::Error, "\"tapewise.prefs\" is damaged"), 1) << c.name;
        }
        EXPECT_EQ(storage.items["tapewise.prefs.corrupt"], "older") << c.name << ": an item kept before stays";
        // Frees that place. The damaged text is still under its own key, so a fresh backend finds
        // it again and can now set it aside.
        storage.items.erase("tapewise.prefs.corrupt");
        LocalStoragePreferences backend(storage);
        PreferencesSnapshot out;
        // Damage counts as a successful load of an empty store, whereas a refused read gives
        // Failed.
        EXPECT_EQ(backend.Load(out), PreferencesResult::Ok);
        EXPECT_EQ(storage.items["tapewise.prefs.corrupt"], c.text) << c.name;
    }
}

}  // namespace
}  // namespace Engine
