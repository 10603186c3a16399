#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/GameHost.h"
#include "engine/core/Log.h"
#include "engine/device/Prefs.h"
#include "engine/render/RenderBackendSlot.h"
#include "tests/engine/PlatformRecorders.h"

namespace App {
namespace {

using Engine::Testing::RecordingAnalytics;
using Engine::Testing::RecordingHaptics;

std::vector<std::string> Lines(const Engine::LogCapture& log) {
    std::vector<std::string> lines;
    for (const auto& entry : log.Entries()) lines.push_back(entry.text);
    return lines;
}

// What the host makes of the services a platform hands it: the ones given are used, each one
// missing is a stub that says once that it is absent, and a nameless platform hears nothing.
TEST(GameHostTest, APlatformHearsOnceOfEachServiceItLacks) {
    const std::string NO_HAPTICS = "has no haptics device: haptic impulses are not played";
    const std::string NO_ANALYTICS = "has no analytics service: analytics events are not sent";
    struct Case {
        const char* name;
        bool haptics, analytics;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"the desktop", false, false, {"the desktop " + NO_HAPTICS, "the desktop " + NO_ANALYTICS}},
        {"the browser", true, false, {"the browser " + NO_ANALYTICS}},
        {"a console", false, true, {"a console " + NO_HAPTICS}},
        {"", false, false, {}},
        {"a phone", true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture log;
        RecordingHaptics haptics;
        RecordingAnalytics analytics;
        Engine::PlatformServices services;
        services.name = c.name;
        if (c.haptics) services.haptics = &haptics;
        if (c.analytics) services.analytics = &analytics;
        GameHost host(GameHostSettings{}, services);
        for (int frame = 0; frame < 3; ++frame) {
            host.GetRuntime().Frame();
            Engine::Haptics::Play(Engine::HapticImpulse::Light);
            Engine::Analytics::RecordEvent("level_start");
        }
        EXPECT_EQ(Lines(log), c.lines);
        EXPECT_EQ(haptics.entries.size(), c.haptics ? 3u : 0u);
        EXPECT_EQ(analytics.entries.size(), c.analytics ? 3u : 0u);
    }
}

struct CountingRenderer final : Engine::IRenderBackend {
    int frames = 0;
    Engine::RenderStats stats;
    void Render(Engine::Runtime&) override { ++frames; }
    const Engine::RenderStats& Stats() const override { return stats; }
};

// The store is written through the platform's back end at the end of a frame that changed it and
// on quit; a renderer that comes after the host (with its GL context) draws from the frame it is set.
TEST(GameHostTest, TheStoreAndTheRendererAreThePlatforms) {
    Engine::MemoryPreferencesBackend saved;
    Engine::RenderBackendSlot screen;
    Engine::PlatformServices services;
    services.preferences = &saved;
    services.renderer = &screen;
    GameHost host(GameHostSettings{}, services);
    Engine::Runtime& runtime = host.GetRuntime();

    Engine::Prefs::SetInt("NextSceneName", 3);
    EXPECT_TRUE(saved.Saved().empty()) << "written at the end of the frame, not at once";
    runtime.Frame();
    ASSERT_EQ(saved.Saved().count("NextSceneName"), 1u);
    EXPECT_EQ(std::get<int32_t>(saved.Saved().at("NextSceneName")), 3);
    Engine::Prefs::SetInt("PlayerBank", 40);
    runtime.Quit();
    ASSERT_EQ(saved.Saved().count("PlayerBank"), 1u) << "quitting writes what the last frame left";

    CountingRenderer gl;
    runtime.Frame();
    screen.Set(&gl);
    runtime.Frame();
    runtime.Frame();
    screen.Set(nullptr);
    runtime.Frame();
    EXPECT_EQ(gl.frames, 2);
}

}  // namespace
}  // namespace App
