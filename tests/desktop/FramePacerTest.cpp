// Frame pacing: the wait each frame gets from the target frame rate and the vsync count, and wake
// times that stay on their grid through uneven frames.

#include <gtest/gtest.h>

#include "engine/platform/sdl/FramePacer.h"

namespace Testing {
namespace {

using Engine::FramePacer;

TEST(FramePacerTest, TheBudgetFollowsTheTargetRateAndTheVsyncCount) {
    struct Case {
        int targetFrameRate, vSyncCount;
        bool swapHonoured;
        double refreshHz, budget;
    } const cases[] = {
        {60, 0, true, 60, 1.0 / 60},    // vsync off: sleep to the target
        {30, 0, false, 144, 1.0 / 30},
        {-1, 0, true, 60, 0},           // no target, no vsync: as fast as it goes
        {60, 1, true, 60, 0},           // the swap waits
        {60, 2, false, 120, 2.0 / 120}, // vsync refused: sleep two refreshes
        {60, 1, false, 0, 1.0 / 60},    // refresh rate unknown: 60 Hz
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(FramePacer::FrameBudget(c.targetFrameRate, c.vSyncCount, c.swapHonoured, c.refreshHz), c.budget)
            << c.targetFrameRate << " fps, vsync " << c.vSyncCount;
}

TEST(FramePacerTest, WakeTimesStayOnTheGridThroughUnevenFrames) {
    FramePacer pacer;
    const double budget = 0.010;
    EXPECT_NEAR(pacer.NextWakeTime(100.000, budget), 100.010, 1e-9);
    // A slow frame ending after its wake time runs the next one at once, then the grid resumes.
    EXPECT_NEAR(pacer.NextWakeTime(100.025, budget), 100.025, 1e-9);
    EXPECT_NEAR(pacer.NextWakeTime(100.027, budget), 100.030, 1e-9);
    EXPECT_NEAR(pacer.NextWakeTime(100.031, budget), 100.040, 1e-9);
    // More than a whole frame late: no burst to catch up, a new grid from now.
    EXPECT_NEAR(pacer.NextWakeTime(100.500, budget), 100.510, 1e-9);
    // No budget: no wait; a new budget starts a new grid.
    EXPECT_NEAR(pacer.NextWakeTime(100.600, 0), 100.600, 1e-9);
    EXPECT_NEAR(pacer.NextWakeTime(100.700, 0.020), 100.720, 1e-9);
    pacer.Reset();
    EXPECT_NEAR(pacer.NextWakeTime(101.000, 0.020), 101.020, 1e-9);
}

}  // namespace
}  // namespace Testing
