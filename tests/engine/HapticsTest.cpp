#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Analytics.h"
#include "engine/core/Haptics.h"
#include "engine/core/Runtime.h"

namespace Engine::Testing {
namespace {

// Calls the facades from inside frames, as game components do.
struct PlatformCaller : Component {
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

TEST(HapticsTest, HeadlessBackEndsRecordEveryCallByKindWithItsFrame) {
    Runtime runtime;
    runtime.CreateGameObject("Caller").AddComponent<PlatformCaller>();
    for (int i = 0; i < 4; ++i) runtime.Frame();

    const RecordingHaptics& haptics = runtime.GetSystem<HapticsSystem>().Recording();
    ASSERT_EQ(haptics.Entries().size(), 3u);
    EXPECT_EQ(haptics.Count(HapticImpulse::Light), 2);
    EXPECT_EQ(haptics.Count(HapticImpulse::Heavy), 1);
    EXPECT_EQ(haptics.Count(HapticImpulse::Selection), 0);
    EXPECT_EQ(haptics.Entries()[1].impulse, HapticImpulse::Heavy);
    // Added between frames, the component starts and updates from frame 1 on.
    EXPECT_EQ(haptics.Entries()[0].frame, 2u);
    EXPECT_EQ(haptics.Entries()[2].frame, 3u);

    const RecordingAnalytics& analytics = runtime.GetSystem<AnalyticsSystem>().Recording();
    EXPECT_TRUE(analytics.Initialized());
    ASSERT_EQ(analytics.Entries().size(), 2u);
    EXPECT_EQ(analytics.Entries()[0].kind, RecordingAnalytics::Kind::SessionStart);
    EXPECT_EQ(analytics.Entries()[0].frame, 1u);
    EXPECT_EQ(analytics.Count(RecordingAnalytics::Kind::Event, "level_start"), 1);
    EXPECT_EQ(analytics.Entries()[1].frame, 3u);
}

TEST(HapticsTest, APlatformBackEndTakesTheCallsUntilItIsRemoved) {
    struct Device : IHaptics {
        std::vector<HapticImpulse> played;
        void Play(HapticImpulse impulse) override { played.push_back(impulse); }
    } device;
    Runtime runtime;
    HapticsSystem& haptics = runtime.GetSystem<HapticsSystem>();
    haptics.SetBackend(&device);
    Haptics::Play(HapticImpulse::Selection);
    Haptics::Play(HapticImpulse::Medium);
    haptics.SetBackend(nullptr);
    Haptics::Play(HapticImpulse::Medium);
    EXPECT_EQ(device.played, (std::vector<HapticImpulse>{HapticImpulse::Selection, HapticImpulse::Medium}));
    EXPECT_EQ(haptics.Recording().Count(HapticImpulse::Medium), 1);
    EXPECT_EQ(HapticImpulseName(HapticImpulse::Selection), "Selection");
}

}  // namespace
}  // namespace Engine::Testing
