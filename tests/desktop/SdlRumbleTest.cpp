// The desktop's haptics: a game controller plugged in after start rumbles once per impulse, as
// strongly and as long as the impulse says; unplugged, impulses rumble nothing; with none at
// start the desktop says once that it has no haptics device. The controller is SDL's virtual one,
// so no hardware is needed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlRumble.h"

namespace Testing {
namespace {

struct Motors {
    std::vector<std::pair<uint16_t, uint16_t>> calls;  // low, high
    static int Rumble(void* self, Uint16 low, Uint16 high) {
        static_cast<Motors*>(self)->calls.emplace_back(low, high);
        return 0;
    }
};

// Hands the queued controller events to the rumble, as the platform does with the window's.
void Pump(Engine::SdlRumble& rumble) {
    SDL_JoystickUpdate();
    SDL_Event event;
    while (SDL_PollEvent(&event)) rumble.Handle(event);
}

TEST(SdlRumbleTest, AControllerPluggedInLaterRumblesPerImpulseUntilItIsUnplugged) {
    using Engine::HapticImpulse;
    Engine::LogCapture log;
    Engine::SdlRumble rumble;
    Pump(rumble);
    ASSERT_FALSE(rumble.HasController());
    rumble.Play(HapticImpulse::Heavy);
    EXPECT_EQ(log.Count(Engine::LogLevel::Log, "the desktop has no haptics device"), 1);

    Motors motors;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    desc.userdata = &motors;
    desc.Rumble = &Motors::Rumble;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    Pump(rumble);
    ASSERT_TRUE(rumble.HasController());
    EXPECT_EQ(log.Count(Engine::LogLevel::Log, "haptics: impulses rumble the game controller Test Pad"), 1);

    // Each impulse, in its strength; a stronger one is stronger on both motors.
    for (HapticImpulse impulse : {HapticImpulse::Selection, HapticImpulse::Light, HapticImpulse::Medium, HapticImpulse::Heavy}) {
        motors.calls.clear();
        rumble.Play(impulse);
        const Engine::RumblePulse pulse = Engine::RumbleOf(impulse);
        ASSERT_FALSE(motors.calls.empty()) << Engine::HapticImpulseName(impulse);
        EXPECT_EQ(motors.calls.front(), std::make_pair(pulse.low, pulse.high)) << Engine::HapticImpulseName(impulse);
    }
    EXPECT_LT(Engine::RumbleOf(HapticImpulse::Light).high, Engine::RumbleOf(HapticImpulse::Heavy).high);
    EXPECT_LT(Engine::RumbleOf(HapticImpulse::Light).milliseconds, Engine::RumbleOf(HapticImpulse::Heavy).milliseconds);

    SDL_JoystickDetachVirtual(device);
    Pump(rumble);
    EXPECT_FALSE(rumble.HasController());
    motors.calls.clear();
    rumble.Play(HapticImpulse::Heavy);
    EXPECT_TRUE(motors.calls.empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Log, "haptics: the game controller Test Pad is gone"), 1);
}

}  // namespace
}  // namespace Testing
