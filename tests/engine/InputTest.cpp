/*
 * Checks what the input system shows a game in each frame, and how touch scripts are parsed.
 * Fingers are driven in two ways: a script is parsed into events that a headless platform plays
 * while it is stepped, or events are reported straight to the system between frames. The remaining
 * tests stop at the parser and look at its events or its error text.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/device/Input.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/headless/TouchScript.h"

namespace Engine {
namespace {

// Phases of finger 0 over the frames of a script, one letter per frame: B(egan) M(oved)
// S(tationary) E(nded) C(ancelled) and '.' for no touch; '*' marks a primary-button-down frame.
std::string PhasesOf(const char* script, int frames) {
    TouchScript parsed;
    std::string error;
    // EXPECT and not ASSERT, because a fatal assertion needs a function returning void and this
    // one returns a string.
    EXPECT_TRUE(ParseTouchScript(script, "test", parsed, error)) << error;
    Runtime runtime;
    HeadlessPlatform platform(runtime, parsed);
    InputSystem& input = runtime.GetSystem<InputSystem>();
    std::string out;
    for (int i = 0; i < frames; ++i) {
        platform.Step();
        // The count is checked first so that GetTouch(0) is asked for only when a touch exists.
        // Below, the phase's integer value indexes the letters, so their order must stay that of
        // the phase enum.
        if (input.TouchCount() == 0) out += '.';
        else out += "BMSEC"[int(input.GetTouch(0).phase)];
        if (input.PrimaryButtonDown()) out += '*';
    }
    return out;
}

TEST(InputTest, ScriptedFingerShowsEachPhaseInItsFrame) {
    struct Case {
        const char* script;
        int frames;
        const char* phases;
    };
    // In the first case frame 1 has no touch, frame 2 begins with the button down, frames 3 and 4
    // have no event and read as stationary, frame 5 ends, and frames 6 and 7 are empty again:
    // ".B*SSE..".
    const Case cases[] = {
        {"2 began 10 10\n5 ended 10 10\n", 7, ".B*SSE.."},
        {"1 began 10 10\n2 moved 20 10\n3 stationary 20 10\n4 cancelled 20 10\n", 5, "B*MSC."},
        // Down and up before a frame could show them: Began, then Ended in the next frame.
        {"3 began 10 10\n3 ended 10 10\n", 5, "..B*E."},
        // A move under 0.1 pixel is still a move: nothing is rounded away.
        {"1 began 10 10\n2 moved 10.05 10\n", 3, "B*MS"},
        // A comment may follow a line's fields, or stand where a finger id would.
        {"2 began 10 10 # tap\n3 ended 10 10 0 #lift\n", 4, ".B*E."},
    };
    for (const Case& c : cases) EXPECT_EQ(PhasesOf(c.script, c.frames), c.phases) << c.script;
}

TEST(InputTest, TouchPositionsAndDeltasAreInPixelsFromTheBottomLeft) {
    Runtime runtime;
    InputSystem& input = runtime.GetSystem<InputSystem>();
    input.Report(FingerEvent::Down, 3, {100, 50});
    // This frame takes in the press at (100, 50), which gives the next one something to measure
    // from: the delta is (110 - 100, 70 - 50).
    runtime.Frame();
    input.Report(FingerEvent::Move, 3, {110, 70});
    runtime.Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    // GetTouch takes a position in the list of touches, not a finger id: finger 3 is found at
    // index 0.
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);
    EXPECT_EQ(input.GetTouch(0).position, Vector2(110, 70));
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(10, 20));
    EXPECT_FALSE(input.PrimaryButtonDown()) << "only finger 0 is the primary pointer";
    // The finger was never lifted, yet its touch must be gone by the next frame once input is
    // disabled.
    input.SetEnabled(false);
    runtime.Frame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(InputTest, ScriptLinesMayAimAtAnObjectInsteadOfAPoint) {
    TouchScript script;
    std::string error;
    ASSERT_TRUE(ParseTouchScript("4 began @Area/Enemy 2\n5 ended @Area/Enemy\n", "s", script, error)) << error;
    ASSERT_EQ(script.events.size(), 2u);
    EXPECT_EQ(script.events[0].target, "Area/Enemy");
    // The trailing 2 after the object is the finger id and is not part of the target.
    EXPECT_EQ(script.events[0].fingerId, 2);
    EXPECT_EQ(script.events[1].event, FingerEvent::Up);
}

TEST(InputTest, BadScriptLinesAreRejectedWithTheirLineNumber) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"1 began 1 1\n# comment\n\n2 pressed 1 1\n", "script.txt:4: unknown phase 'pressed'"},
        {"1 began 1\n", "script.txt:1: expected '<frame> <phase> <x> <y> [finger]', got 3 fields"},
        {"0 began 1 1\n", "script.txt:1: frame '0' is not a frame number"},
        {"-2 began 1 1\n", "script.txt:1: frame '-2' is not a frame number"},
        {"5 began 1 1\n4 ended 1 1\n", "script.txt:2: frame 4 comes before frame 5"},
        {"1 began x 1\n", "script.txt:1: x 'x' is not a number"},
        {"1 began 1 nan\n", "script.txt:1: y 'nan' is not a number"},
        {"1 began 1 1 -1\n", "script.txt:1: finger '-1' is not a finger id"},
        {"1 began @\n", "script.txt:1: '@' names no object"},
        {"1 began @Enemy 1 2\n", "script.txt:1: expected '<frame> <phase> @<object> [finger]', got 5 fields"},
    };
    for (const Case& c : cases) {
        TouchScript script;
        std::string error;
        EXPECT_FALSE(ParseTouchScript(c.script, "script.txt", script, error)) << c.script;
        // rfind with position 0 matches only at the start, so the message must begin with the
        // expected text but may go on after it.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
        // Holds even where an earlier line was valid, as with "5 began" before "4 ended": a
        // rejected script leaves no events behind.
        EXPECT_TRUE(script.events.empty());
    }
}

}  // namespace
}  // namespace Engine
