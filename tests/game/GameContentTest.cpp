// The game's own content folder: every scene of its build list loads without a content error, and
// the boot scene is build index 0.

#include <gtest/gtest.h>

#include "engine/anim/AnimatorSystem.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Testing {
namespace {

TEST(GameContentTest, EverySceneOfTheBuildListLoadsCleanly) {
    const std::string folder = std::string(TAPEWISE_SOURCE_DIR) + "/content";
    Engine::Runtime runtime;
    runtime.Content() = folder;
    Engine::ContentSceneSource source(runtime.Content());
    ASSERT_TRUE(source.Attach(runtime.Scenes()));
    const std::vector<std::string> scenes = runtime.Scenes().BuildList();
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes[0], "Boot");
    for (const std::string& name : scenes) {
        Engine::LogCapture log;
        runtime.Scenes().LoadScene(name);
        runtime.Frame();
        EXPECT_EQ(runtime.Scenes().ActiveScene().Name(), name);
        // The boot scene opens the first level on its own: let that load land before asking for the next.
        for (int frame = 0; frame < 2; ++frame) runtime.Frame();
        // In build order the boot scene comes first, so every level finds the catalogue and settings.
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << name << ": " << (log.Entries().empty() ? "" : log.Entries()[0].text);
    }
}

}  // namespace
}  // namespace Testing
