// Browser touches and mouse as the engine's fingers: ids from down to up, CSS pixels to drawing-
// buffer pixels from the bottom left, and one input path (the browser's echoed mouse never counts).

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/device/Input.h"
#include "engine/platform/web/TouchRouter.h"

namespace Engine {
namespace {

struct TouchRouterTest : ::testing::Test {
    Runtime runtime;
    InputSystem& input = runtime.GetSystem<InputSystem>();
    TouchRouter router{input};
    // A 390x844 CSS canvas drawn at pixel ratio 2.
    void SetUp() override { router.SetCanvas(390, 844, 780, 1688); }

    // This frame's touches as "id:phase@x,y" joined by spaces.
    std::string Frame() {
        runtime.Frame();
        std::string out;
        for (int i = 0; i < input.TouchCount(); ++i) {
            const Touch& t = input.GetTouch(i);
            if (!out.empty()) out += ' ';
            out += std::to_string(t.fingerId) + ":" + "BMSEC"[int(t.phase)] + "@" + std::to_string(int(t.position.x)) +
                   "," + std::to_string(int(t.position.y));
        }
        return out;
    }
};

TEST_F(TouchRouterTest, PositionsAreBufferPixelsFromTheBottomLeft) {
    struct Case {
        float cssX, cssY;
        float x, y;
    };
    const Case cases[] = {{0, 0, 0, 1688}, {390, 844, 780, 0}, {100, 200, 200, 1288}, {195.5f, 422, 391, 844}};
    for (const Case& c : cases) {
        const Vector2 p = router.ToPixels(c.cssX, c.cssY);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.cssX << "," << c.cssY;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.cssX << "," << c.cssY;
    }
    // A browser that gave a smaller buffer than asked: positions follow the buffer it gave.
    router.SetCanvas(390, 844, 390, 844);
    EXPECT_FLOAT_EQ(router.ToPixels(100, 200).y, 644);
}

TEST_F(TouchRouterTest, EachFingerKeepsTheSmallestFreeIdFromDownToUp) {
    // Browser identifiers are arbitrary; the first finger is touch 0 (the primary pointer).
    router.Touch(FingerEvent::Down, 17, 10, 844, 0);
    router.Touch(FingerEvent::Down, 42, 20, 844, 0);
    EXPECT_EQ(Frame(), "0:B@20,0 1:B@40,0");
    router.Touch(FingerEvent::Up, 17, 10, 844, 0);
    router.Touch(FingerEvent::Move, 42, 30, 844, 0);
    EXPECT_EQ(Frame(), "0:E@20,0 1:M@60,0");
    // The freed id 0 goes to the next finger down; finger 1 keeps its id.
    router.Touch(FingerEvent::Down, 99, 5, 844, 0);
    EXPECT_EQ(Frame(), "1:S@60,0 0:B@10,0");
    // Moves and ups of fingers never seen going down are dropped.
    router.Touch(FingerEvent::Up, 1234, 5, 5, 0);
    EXPECT_EQ(router.ActiveCount(), 2);
}

TEST_F(TouchRouterTest, FingersBeyondTheLimitAreIgnoredUntilOneLifts) {
    for (int i = 0; i < TouchRouter::MAX_FINGERS + 2; ++i) router.Touch(FingerEvent::Down, 100 + i, 1, 1, 0);
    EXPECT_EQ(router.ActiveCount(), TouchRouter::MAX_FINGERS);
    router.Touch(FingerEvent::Up, 100 + TouchRouter::MAX_FINGERS, 1, 1, 0);  // an ignored finger lifts
    EXPECT_EQ(router.ActiveCount(), TouchRouter::MAX_FINGERS);
    router.Touch(FingerEvent::Up, 103, 1, 1, 0);
    router.Touch(FingerEvent::Down, 500, 1, 1, 0);
    EXPECT_EQ(router.ActiveCount(), TouchRouter::MAX_FINGERS);
}

TEST_F(TouchRouterTest, ATapCountsOnceThoughTheBrowserEchoesItAsAMouseClick) {
    router.Touch(FingerEvent::Down, 7, 100, 100, 10.0);
    router.Touch(FingerEvent::Up, 7, 100, 100, 10.1);
    router.Mouse(FingerEvent::Down, 100, 100, 10.2);  // the echo, shortly after
    router.Mouse(FingerEvent::Up, 100, 100, 10.2);
    EXPECT_EQ(Frame(), "0:B@200,1488");
    EXPECT_EQ(Frame(), "0:E@200,1488");
    EXPECT_EQ(Frame(), "");
    // Long after the last touch, the mouse is touch 0 again; moves count only while it is held.
    router.Mouse(FingerEvent::Move, 50, 50, 20.0);
    EXPECT_EQ(Frame(), "");
    router.Mouse(FingerEvent::Down, 50, 50, 20.0);
    router.Mouse(FingerEvent::Move, 60, 50, 20.1);
    EXPECT_EQ(Frame(), "0:B@120,1588");
    router.Mouse(FingerEvent::Up, 60, 50, 20.2);
    EXPECT_EQ(Frame(), "0:E@120,1588");
}

TEST_F(TouchRouterTest, CancelAllLiftsEveryFingerWhereItLastWas) {
    router.Touch(FingerEvent::Down, 1, 10, 10, 0);
    router.Touch(FingerEvent::Down, 2, 20, 20, 0);
    Frame();
    router.CancelAll();
    EXPECT_EQ(Frame(), "0:C@20,1668 1:C@40,1648");
    EXPECT_EQ(router.ActiveCount(), 0);
    // A finger whose up was lost goes down again: the old touch ends, the new one begins.
    router.Touch(FingerEvent::Down, 5, 10, 10, 0);
    Frame();
    router.Touch(FingerEvent::Down, 5, 30, 30, 0);
    EXPECT_EQ(Frame(), "0:C@20,1668");
    EXPECT_EQ(Frame(), "0:B@60,1628");
}

}  // namespace
}  // namespace Engine
