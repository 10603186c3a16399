/*
 * Checks that a LogCapture keeps logged entries in order with their levels and counts them by
 * level and text.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace Engine {

TEST(LogTest, CaptureSeesEntriesWithTheirLevelsUntilDestroyed) {
    {
        LogCapture capture;
        Log::Message("walk on");
        Log::Warning("NOT SAVE SCENE: scene name not found!!!");
        Log::Error("bad field");
        ASSERT_EQ(capture.Entries().size(), 3u);
        EXPECT_EQ(capture.Count(LogLevel::Warning, "NOT SAVE"), 1);
        EXPECT_EQ(capture.Count(LogLevel::Log), 1);
        EXPECT_EQ(capture.Entries()[2].level, LogLevel::Error);
    }
    // The first capture is gone by now, so its three entries must not show here.
    LogCapture later;
    Log::Message("only the later capture sees this");
    EXPECT_EQ(later.Entries().size(), 1u);
}

}  // namespace Engine
