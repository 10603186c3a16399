// The window's platform loop on SDL's offscreen driver: no frames while the window has lost focus,
// touches cancelled when it goes, a clamped time step when it comes back; the screen size
// following the drawable after a resize; close and Escape asking to close.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace Testing {
namespace {

// Takes the id from the live window, because the platform compares ids and would otherwise treat
// the event as another window's.
SDL_Event WindowEvent(Uint8 what, SDL_Window* window) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = SDL_GetWindowID(window);
    return e;
}

// The input reference is initialised from the runtime, so the runtime has to be declared above it.
struct SdlPlatformTest : ::testing::Test {
    Engine::Runtime runtime;
    Engine::InputSystem& input = runtime.GetSystem<Engine::InputSystem>();
    Engine::SdlWindow window;

    void SetUp() override {
        // The last argument 0 keeps a driver already set in the environment. SDL picks its driver
        // when video starts, so this comes before Open.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Engine::SdlWindowSettings settings;
        settings.width = 90;
        settings.height = 160;
        settings.hidden = true;
        std::string error;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // window.
        ASSERT_TRUE(window.Open(settings, error)) << error;
    }
};

TEST_F(SdlPlatformTest, NoFramesRunWhileFocusIsLostAndTheReturnStepIsClamped) {
    Engine::SdlPlatform platform(runtime, window);
    ASSERT_TRUE(platform.Step());
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 45;
    down.button.y = 80;
    platform.HandleEvent(down);
    ASSERT_TRUE(platform.Step());
    ASSERT_EQ(input.TouchCount(), 1);

    // Another window's focus is not this one's.
    SDL_Event other = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, window.Handle());
    // The shifted id differs from the window's, so a platform that ignored ids would pause here.
    other.window.windowID += 1000;
    platform.HandleEvent(other);
    EXPECT_FALSE(platform.Paused());
    platform.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, window.Handle()));
    EXPECT_TRUE(platform.Paused());
    const uint64_t frames = runtime.FrameCount();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(platform.Step());
    EXPECT_EQ(runtime.FrameCount(), frames);

    // The clamp shows only if this real gap is longer than maxDeltaTime; shorten the sleep and the
    // check below may fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    platform.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, window.Handle()));
    EXPECT_FALSE(platform.Paused());
    ASSERT_TRUE(platform.Step());
    EXPECT_FLOAT_EQ(runtime.DeltaTime(), runtime.Settings().maxDeltaTime) << "the whole pause is not one step";
    // No frame ran during the pause, so the cancelled touch is still listed and is first seen in
    // this one.
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, Engine::TouchPhase::Canceled) << "the held button went with the focus";
}

TEST_F(SdlPlatformTest, TheScreenSizeFollowsTheDrawableAfterAResize) {
    Engine::SdlPlatform platform(runtime, window);
    // Constructing the platform is enough to set the size; no event or step has come yet.
    EXPECT_EQ(runtime.GetSystem<Engine::ScreenSystem>().Size(), window.DrawableSize());
    SDL_SetWindowSize(window.Handle(), 180, 320);
    platform.HandleEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, window.Handle()));
    EXPECT_EQ(window.WindowSize(), Engine::Vector2(180, 320));
    EXPECT_EQ(runtime.GetSystem<Engine::ScreenSystem>().Size(), window.DrawableSize());
    // At least, not exactly: on a high-DPI display the drawable has more pixels than the window's
    // 180 points.
    EXPECT_GE(runtime.GetSystem<Engine::ScreenSystem>().Size().x, 180);
}

TEST_F(SdlPlatformTest, ClosingTheWindowOrEscapeAsksToClose) {
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Each event gets a new platform, since a request left by the previous event would satisfy the
    // check by itself.
    for (const SDL_Event& e : {WindowEvent(SDL_WINDOWEVENT_CLOSE, window.Handle()), escape, quit}) {
        Engine::SdlPlatform platform(runtime, window);
        EXPECT_FALSE(platform.CloseRequested());
        platform.HandleEvent(e);
        EXPECT_TRUE(platform.CloseRequested()) << "event " << e.type;
        EXPECT_FALSE(platform.Step()) << "no frame after a close";
    }
}

}  // namespace
}  // namespace Testing
