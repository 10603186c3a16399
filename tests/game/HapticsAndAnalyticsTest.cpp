// Haptic requests on the bus become the phone's impulses by type; the analytics initialiser starts
// one local session when it is created.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/device/Analytics.h"
#include "engine/device/Haptics.h"
#include "game/events/Events.h"
#include "game/services/AnalyticsInitializer.h"
#include "game/services/VibroFXController.h"
#include "tests/engine/PlatformRecorders.h"

namespace Testing {
namespace {

using namespace Services::Events;
using Engine::HapticImpulse;

void Vibrate(int type) { EventBus<PlayVibroEvent>::RaiseRegistrationInfo({static_cast<VibrationType>(type)}); }

TEST(HapticsTest, EachVibrationTypePlaysItsImpulseAndOtherValuesNone) {
    Engine::Testing::RecordingHaptics recording;
    Engine::Runtime runtime;
    runtime.GetSystem<Engine::HapticsSystem>().SetBackend(&recording);
    Engine::GameObject& fx = runtime.CreateGameObject("VibroFX");
    fx.AddComponent<Services::FX::VibroFXController>();
    // Out-of-range values between the real ones, so a skipped or shifted case shows.
    for (int type : {3, -1, 0, 4, 2, 1, 99}) Vibrate(type);
    ASSERT_EQ(recording.entries.size(), 4u);
    const HapticImpulse expected[] = {HapticImpulse::Heavy, HapticImpulse::Selection, HapticImpulse::Medium,
                                      HapticImpulse::Light};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(recording.entries[i].impulse, expected[i]) << i;

    Engine::Destroy(fx);
    runtime.Frame();
    Vibrate(2);
    EXPECT_EQ(recording.entries.size(), 4u) << "a destroyed controller no longer listens";
}

TEST(AnalyticsTest, TheInitialiserStartsOneLocalSessionWhenCreated) {
    Engine::Testing::RecordingAnalytics recording;
    Engine::Runtime runtime;
    runtime.GetSystem<Engine::AnalyticsSystem>().SetBackend(&recording);
    runtime.CreateGameObject("Analytics").AddComponent<Services::Analytics::AnalyticsInitializer>();
    runtime.Frame();
    runtime.Frame();
    EXPECT_EQ(recording.Count(""), 1) << "one initialise";
    EXPECT_EQ(recording.entries.size(), 1u);
}

}  // namespace
}  // namespace Testing
