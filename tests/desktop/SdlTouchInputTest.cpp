// SDL's pointer events as touches: positions in drawable pixels from the bottom left on a high-DPI
// window, the mouse as touch 0, fingers with their own ids, SDL's synthetic copies dropped so a tap
// counts once, and cancels that keep the touch where it was.

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/device/Input.h"
#include "engine/platform/sdl/SdlTouchInput.h"

namespace Testing {
namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

struct SdlTouchInputTest : ::testing::Test {
    Engine::Runtime runtime;
    Engine::InputSystem& input = runtime.GetSystem<Engine::InputSystem>();
    Engine::SdlTouchInput touch{input};
    // A high-DPI window: 100 x 200 points, 200 x 400 pixels.
    void SetUp() override { touch.SetSizes({100, 200}, {200, 400}); }

    const Engine::Touch* Find(int id) const {
        for (int i = 0; i < input.TouchCount(); ++i)
            if (input.GetTouch(i).fingerId == id) return &input.GetTouch(i);
        return nullptr;
    }
};

TEST_F(SdlTouchInputTest, TheLeftButtonIsTouchZeroInDrawablePixelsFromTheBottomLeft) {
    EXPECT_TRUE(touch.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 50)));
    runtime.Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, Engine::TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, Engine::Vector2(20, 300));
    EXPECT_TRUE(input.PrimaryButtonDown());

    EXPECT_TRUE(touch.Handle(Mouse(SDL_MOUSEMOTION, 30, 150)));
    runtime.Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, Engine::TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).position, Engine::Vector2(60, 100));

    EXPECT_TRUE(touch.Handle(Mouse(SDL_MOUSEBUTTONUP, 30, 150)));
    runtime.Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, Engine::TouchPhase::Ended);
    runtime.Frame();
    EXPECT_EQ(input.TouchCount(), 0);

    // Pixel and point conversions are inverses.
    EXPECT_EQ(touch.PointOfPixel(touch.PixelOfPoint(12, 34)), Engine::Vector2(12, 34));
}

TEST_F(SdlTouchInputTest, EventsThatAreNotATouchAreIgnored) {
    const SDL_Event ignored[] = {
        Mouse(SDL_MOUSEMOTION, 5, 5),                                  // hovering, no button held
        Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT),         // not the primary button
        Mouse(SDL_MOUSEBUTTONUP, 5, 5),                                // an up with no down
        Finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f),                       // a finger never seen going down
        Finger(SDL_FINGERUP, 3, 0.5f, 0.5f),
    };
    for (const SDL_Event& e : ignored) EXPECT_FALSE(touch.Handle(e)) << "event type " << e.type;
    runtime.Frame();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.PrimaryButtonDown());
}

TEST_F(SdlTouchInputTest, ATapOnATouchScreenCountsOnceWhicheverCopySdlMakes) {
    // A real finger, and the mouse events SDL makes from it.
    EXPECT_TRUE(touch.Handle(Finger(SDL_FINGERDOWN, 11, 0.25f, 0.75f)));
    EXPECT_FALSE(touch.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 25, 150, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(touch.Handle(Mouse(SDL_MOUSEMOTION, 26, 150, SDL_TOUCH_MOUSEID)));
    runtime.Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0) << "the first finger is the primary touch";
    EXPECT_EQ(input.GetTouch(0).position, Engine::Vector2(50, 100));
    EXPECT_TRUE(touch.Handle(Finger(SDL_FINGERUP, 11, 0.25f, 0.75f)));
    EXPECT_FALSE(touch.Handle(Mouse(SDL_MOUSEBUTTONUP, 25, 150, SDL_TOUCH_MOUSEID)));
    runtime.Frame();
    runtime.Frame();
    EXPECT_EQ(input.TouchCount(), 0);

    // A real click, and the touch SDL makes from it.
    EXPECT_TRUE(touch.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10)));
    EXPECT_FALSE(touch.Handle(Finger(SDL_FINGERDOWN, 0, 0.1f, 0.05f, SDL_MOUSE_TOUCHID)));
    runtime.Frame();
    EXPECT_EQ(input.TouchCount(), 1);
}

TEST_F(SdlTouchInputTest, FingersTakeTheLowestFreeIdAndKeepItUntilTheyLift) {
    touch.Handle(Finger(SDL_FINGERDOWN, 100, 0.1f, 0.1f));
    touch.Handle(Finger(SDL_FINGERDOWN, 200, 0.875f, 0.875f));
    runtime.Frame();
    ASSERT_NE(Find(0), nullptr);
    ASSERT_NE(Find(1), nullptr);
    EXPECT_EQ(Find(1)->position, Engine::Vector2(175, 50));

    touch.Handle(Finger(SDL_FINGERUP, 100, 0.1f, 0.1f));
    touch.Handle(Finger(SDL_FINGERMOTION, 200, 0.5f, 0.5f));
    runtime.Frame();
    EXPECT_EQ(Find(0)->phase, Engine::TouchPhase::Ended);
    EXPECT_EQ(Find(1)->phase, Engine::TouchPhase::Moved);
    runtime.Frame();

    // Id 0 is free again; the mouse cannot take it while a finger holds it.
    touch.Handle(Finger(SDL_FINGERDOWN, 300, 0.5f, 0.5f));
    EXPECT_FALSE(touch.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1)));
    runtime.Frame();
    ASSERT_NE(Find(0), nullptr);
    EXPECT_EQ(Find(0)->phase, Engine::TouchPhase::Began);
    EXPECT_EQ(input.TouchCount(), 2);
}

TEST_F(SdlTouchInputTest, CancellingEndsEveryTouchWhereItWas) {
    touch.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 50));
    touch.Handle(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    runtime.Frame();
    touch.CancelAll();
    runtime.Frame();
    ASSERT_EQ(input.TouchCount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(input.GetTouch(i).phase, Engine::TouchPhase::Canceled);
    EXPECT_EQ(Find(0)->position, Engine::Vector2(20, 300));
    EXPECT_EQ(Find(1)->position, Engine::Vector2(100, 200));
    // Their ups, arriving later, are nothing.
    EXPECT_FALSE(touch.Handle(Mouse(SDL_MOUSEBUTTONUP, 10, 50)));
    EXPECT_FALSE(touch.Handle(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f)));
}

}  // namespace
}  // namespace Testing
