// Haptic requests on the bus become the phone's impulses by type; the analytics initialiser starts
// one local session when it is created.

#include <gtest/gtest.h>

#include "engine/core/Analytics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Haptics.h"
#include "engine/core/Runtime.h"
#include "game/events/Events.h"
#include "game/services/AnalyticsInitializer.h"
#include "game/services/VibroFXController.h"

namespace Testing {
namespace {

using namespace Services::Events;
using Engine::HapticImpulse;

void Vibrate(int type) { EventBus<PlayVibroEvent>::RaiseRegistrationInfo({static_cast<VibrationType>(type)}); }

TEST(HapticsTest, EachVibrationTypePlaysItsImpulseAndOtherValuesNone) {
    Engine::Runtime runtime;
    auto& recording = runtime.GetSystem<Engine::HapticsSystem>().Recording();
    Engine::GameObject& fx = runtime.CreateGameObject("VibroFX");
    fx.AddComponent<Services::FX::VibroFXController>();
    // Out-of-range values between the real ones, so a skipped or shifted case shows.
    for (int type : {3, -1, 0, 4, 2, 1, 99}) Vibrate(type);
    ASSERT_EQ(recording.Entries().size(), 4u);
    const HapticImpulse expected[] = {HapticImpulse::Heavy, HapticImpulse::Selection, HapticImpulse::Medium,
                                      HapticImpulse::Light};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(recording.Entries()[i].impulse, expected[i]) << i;

    Engine::Destroy(fx);
    runtime.Frame();
    Vibrate(2);
    EXPECT_EQ(recording.Entries().size(), 4u) << "a destroyed controller no longer listens";
}

TEST(AnalyticsTest, TheInitialiserStartsOneLocalSessionWhenCreated) {
    Engine::Runtime runtime;
    auto& recording = runtime.GetSystem<Engine::AnalyticsSystem>().Recording();
    runtime.CreateGameObject("Analytics").AddComponent<Services::Analytics::AnalyticsInitializer>();
    runtime.Frame();
    runtime.Frame();
    EXPECT_TRUE(recording.Initialized());
    EXPECT_EQ(recording.Count(Engine::RecordingAnalytics::Kind::SessionStart), 1);
    EXPECT_EQ(recording.Entries().size(), 1u);
}

}  // namespace
}  // namespace Testing
