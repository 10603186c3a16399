/*
 * Checks that haptics and analytics calls made through the static facades reach the backend
 * currently set on the runtime's systems. The first two tests hand recording backends to the
 * systems by address, make calls from a component's Update or straight from the test, and compare
 * the recorded entries in order and kind, the first also by frame. The last test drives the
 * absent-service backends directly, without a runtime, and judges them by the captured log.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/device/Analytics.h"
#include "engine/device/Haptics.h"
#include "tests/engine/PlatformRecorders.h"

namespace Engine::Testing {
namespace {

// Calls the facades from inside frames, as game components do.
struct PlatformCaller : Component {
    // Counts this component's own updates. It matches the runtime's frame number here because the
    // component is added before the first Frame().
    int frame = 0;
    void Update() override {
        ++frame;
        if (frame == 1) Analytics::Initialize();
        if (frame == 2) {
            Haptics::Play(HapticImpulse::Light);
            Haptics::Play(HapticImpulse::Heavy);
        }
        if (frame == 3) {
            Haptics::Play(HapticImpulse::Light);
            Analytics::RecordEvent("level_start");
        }
    }
};

TEST(HapticsTest, ThePlatformsBackEndsGetEveryCallInItsFrame) {
    // The recorders are declared before the runtime so that they outlive it; its systems are given
    // their addresses.
    RecordingHaptics haptics;
    RecordingAnalytics analytics;
    Runtime runtime;
    runtime.GetSystem<HapticsSystem>().SetBackend(&haptics);
    runtime.GetSystem<AnalyticsSystem>().SetBackend(&analytics);
    runtime.CreateGameObject("Caller").AddComponent<PlatformCaller>();
    // The component acts in frames 1 to 3; the fourth frame would expose a call that is repeated
    // or delivered late.
    for (int i = 0; i < 4; ++i) runtime.Frame();

    ASSERT_EQ(haptics.entries.size(), 3u);
    EXPECT_EQ(haptics.Count(HapticImpulse::Light), 2);
    EXPECT_EQ(haptics.entries[1].impulse, HapticImpulse::Heavy);
    // Added between frames, the component starts and updates from frame 1 on.
    EXPECT_EQ(haptics.entries[0].frame, 2u);
    EXPECT_EQ(haptics.entries[2].frame, 3u);

    ASSERT_EQ(analytics.entries.size(), 2u);
    EXPECT_EQ(analytics.entries[0].name, "");
    // Initialize is recorded as an entry too, so the call in frame 1 takes slot 0 and the event
    // from frame 3 takes slot 1.
    EXPECT_EQ(analytics.entries[0].frame, 1u);
    EXPECT_EQ(analytics.entries[1].name, "level_start");
    EXPECT_EQ(analytics.entries[1].frame, 3u);
}

TEST(HapticsTest, ABackEndTakesTheCallsUntilItIsRemoved) {
    RecordingHaptics device;
    Runtime runtime;
    HapticsSystem& haptics = runtime.GetSystem<HapticsSystem>();
    haptics.SetBackend(&device);
    Haptics::Play(HapticImpulse::Selection);
    Haptics::Play(HapticImpulse::Medium);
    // Muted (the player's vibration switch off), nothing reaches the device until unmuted.
    haptics.SetMuted(true);
    Haptics::Play(HapticImpulse::Heavy);
    EXPECT_EQ(device.entries.size(), 2u);
    haptics.SetMuted(false);
    // The third entry must be this Light and not the earlier Heavy: a call made while muted is
    // dropped, not held back for later.
    Haptics::Play(HapticImpulse::Light);
    ASSERT_EQ(device.entries.size(), 3u);
    EXPECT_EQ(device.entries[2].impulse, HapticImpulse::Light);
    // Leaves Selection and Medium, so a call that still reached the removed device would make the
    // size 3 again.
    device.entries.pop_back();
    haptics.SetBackend(nullptr);
    LogCapture log;
    Haptics::Play(HapticImpulse::Medium);
    EXPECT_EQ(device.entries.size(), 2u);
    EXPECT_EQ(device.entries[1].impulse, HapticImpulse::Medium);
    EXPECT_TRUE(log.Entries().empty()) << "the runtime's own stand-in is silent";
    EXPECT_EQ(HapticImpulseName(HapticImpulse::Selection), "Selection");
}

// A platform that lacks a service says so once, however often the game asks; a nameless stand-in
// (headless runs, tests) says nothing.
TEST(HapticsTest, AnAbsentServiceSaysOnceThatItIsAbsent) {
    LogCapture log;
    AbsentHaptics haptics("the desktop");
    AbsentAnalytics analytics("the desktop");
    AbsentHaptics quietHaptics;
    AbsentAnalytics quietAnalytics;
    for (int i = 0; i < 1000; ++i) {
        haptics.Play(HapticImpulse::Heavy);
        analytics.RecordEvent("level_start");
        quietHaptics.Play(HapticImpulse::Light);
        quietAnalytics.Initialize();
    }
    // RecordEvent has already triggered this backend's notice, so another method must not log a
    // second one.
    analytics.Initialize();
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Log, "the desktop has no haptics device"), 1);
    EXPECT_EQ(log.Count(LogLevel::Log, "the desktop has no analytics service"), 1);
}

}  // namespace
}  // namespace Engine::Testing
