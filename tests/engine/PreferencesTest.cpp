/*
 * Checks that Preferences hands back typed values and writes to its back end only when something
 * changed. Each test gives a back end to a Preferences object, changes values through its setters,
 * and then compares IsDirty with what the back end holds. The setters leave the back end alone;
 * Flush is the step that reaches Save. A memory back end that counts its saves serves the first
 * two tests, and a local one that can refuse them serves the last.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/device/Preferences.h"

namespace Engine {

namespace {
// A back end whose saves can be made to fail, like a full disk.
class FailingBackend final : public IPreferencesBackend {
public:
    PreferencesResult Load(PreferencesSnapshot& out) override {
        out = saved;
        return PreferencesResult::Ok;
    }
    PreferencesResult Save(const PreferencesSnapshot& snapshot) override {
        // Counted before the failure check, so refused saves count too.
        ++attempts;
        if (failing) return PreferencesResult::Failed;
        // Reached only on success, so a refused save leaves the previous snapshot as it was.
        saved = snapshot;
        return PreferencesResult::Ok;
    }
    PreferencesSnapshot saved;
    bool failing = false;
    int attempts = 0;
};
}  // namespace

TEST(PreferencesTest, EachKindIsReadOnlyAsItselfOtherwiseTheDefault) {
    MemoryPreferencesBackend backend(
        PreferencesSnapshot{{"Future", UnknownPreference{'v', "1 2 3"}}});
    Preferences prefs(backend);
    prefs.SetInt("NextSceneName", 3);
    prefs.SetFloat("Volume", 0.25f);
    prefs.SetString("Name", "Ann");

    struct Case {
        const char* key;
        int32_t asInt;
        float asFloat;
        const char* asString;
    };
    // Each key goes through all three getters. A value of another kind gives the caller's default,
    // with no conversion: "Volume" holds 0.25 and reads as -1 through GetInt, not as 0.
    const Case cases[] = {
        {"NextSceneName", 3, -1.0f, "none"},
        {"Volume", -1, 0.25f, "none"},
        {"Name", -1, -1.0f, "Ann"},
        {"Future", -1, -1.0f, "none"},  // a kind this build does not know reads as absent
        {"Absent", -1, -1.0f, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(prefs.GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(prefs.GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(prefs.GetString(c.key, "none"), c.asString);
    }
    EXPECT_EQ(prefs.GetInt("Absent"), 0);
    EXPECT_EQ(prefs.GetFloat("Absent"), 0.0f);
    EXPECT_EQ(prefs.GetString("Absent"), "");
    // The entry is kept even though every getter treats it as absent, so HasKey can be true where
    // a getter returns its default.
    EXPECT_TRUE(prefs.HasKey("Future"));

    // A new kind replaces the old one under the same key.
    prefs.SetFloat("NextSceneName", 2.0f);
    EXPECT_EQ(prefs.GetInt("NextSceneName", -1), -1);
    EXPECT_EQ(prefs.GetFloat("NextSceneName"), 2.0f);
}

TEST(PreferencesTest, FlushWritesOnlyRealChanges) {
    MemoryPreferencesBackend backend(PreferencesSnapshot{{"PlayerBank", int32_t(40)}, {"Zero", 0.0f}});
    Preferences prefs(backend);
    EXPECT_EQ(prefs.GetInt("PlayerBank"), 40);
    EXPECT_FALSE(prefs.IsDirty());

    // None of these change what is stored.
    prefs.SetInt("PlayerBank", 40);
    prefs.DeleteKey("Absent");
    EXPECT_TRUE(prefs.Flush());
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_EQ(backend.SaveCount(), 0);

    // -0 is another value than 0 (compared by bits), so it is written.
    prefs.SetFloat("Zero", -0.0f);
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_TRUE(prefs.Flush());
    // -0.0f == 0.0f is true, so only the sign bit shows which zero was saved.
    EXPECT_TRUE(std::signbit(std::get<float>(backend.Saved().at("Zero"))));

    prefs.SetInt("PlayerBank", 45);
    prefs.DeleteKey("Zero");
    EXPECT_TRUE(prefs.Flush());
    // Nothing is left to write here. The count of 2 is one save for -0 and one for the two changes
    // above, which go out together.
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(backend.SaveCount(), 2);
    EXPECT_EQ(backend.Saved(), (PreferencesSnapshot{{"PlayerBank", int32_t(45)}}));

    prefs.DeleteAll();
    EXPECT_TRUE(prefs.Flush());
    EXPECT_TRUE(backend.Saved().empty());
    // Clearing an already empty store is no change, so the count stays at 3.
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_EQ(backend.SaveCount(), 3);
}

TEST(PreferencesTest, AFailedWriteStaysDirtyAndIsRetried) {
    FailingBackend backend;
    Preferences prefs(backend);
    prefs.SetInt("PlayerBank", 7);
    backend.failing = true;
    EXPECT_FALSE(prefs.Flush());
    EXPECT_FALSE(prefs.Flush());
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_TRUE(backend.saved.empty());

    backend.failing = false;
    // No setter runs after the failures: the pending value outlived both and goes out now, as the
    // third attempt.
    EXPECT_TRUE(prefs.Flush());
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_EQ(backend.saved, (PreferencesSnapshot{{"PlayerBank", int32_t(7)}}));
    EXPECT_EQ(backend.attempts, 3);
}

}  // namespace Engine
