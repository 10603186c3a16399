// The debug overlay prefab: shown only when the game settings ask for it (with everything in it),
// and its restart button reloads the active scene.

#include <gtest/gtest.h>

#include <memory>

#include "engine/content/ContentSceneSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/data/GameSettings.h"

namespace Testing {
namespace {

const std::string FIXTURE = std::string(TAPEWISE_SOURCE_DIR) + "/tests/game/fixtures/camera";

// The fixture's empty Overlay scene with the settings holder (when a settings asset is named)
// and the game's DebugOverlay prefab, one frame in.
struct OverlayScene {
    Engine::Runtime runtime;
    // The fixture's scene and settings over the game's prefabs.
    Engine::ContentSceneSource content{runtime.Content() = Engine::ContentFolders({FIXTURE, std::string(TAPEWISE_SOURCE_DIR) + "/content"})};
    Engine::GameObject* overlay = nullptr;
    Engine::Button* button = nullptr;

    explicit OverlayScene(const char* settings) {
        EXPECT_TRUE(content.Attach(runtime.Scenes()));
        runtime.Scenes().LoadScene("Overlay");
        runtime.Frame();
        if (settings) {
            auto& holder = runtime.CreateGameObject("Settings").AddComponent<Services::Data::GameSettings::GameSettings>();
            holder.gameProcessConfig =
                std::dynamic_pointer_cast<Services::Data::GameSettings::GameProcessConfig>(content.LoadAsset(settings));
            EXPECT_NE(holder.gameProcessConfig, nullptr) << settings;
        }
        overlay = content.Instantiate("DebugOverlay");
        EXPECT_NE(overlay, nullptr);
        if (overlay) button = overlay->GetComponentInChildren<Engine::Button>(true);
        runtime.Frame();
    }
};

TEST(DebugOverlayTest, TheOverlayIsShownOnlyWhenTheSettingsAskForIt) {
    struct Case {
        const char* settings;
        bool shown;
        int warnings;
    } cases[] = {{"DebugOn", true, 0}, {"Slow", false, 0}, {nullptr, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings ? c.settings : "no settings holder");
        Engine::LogCapture log;
        OverlayScene scene(c.settings);
        ASSERT_NE(scene.button, nullptr);
        EXPECT_EQ(scene.overlay->ActiveSelf(), c.shown);
        EXPECT_EQ(scene.button->GetGameObject().ActiveInHierarchy(), c.shown) << "its button goes with it";
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "DebugOverlay: DebugUI found no game settings, the overlay stays hidden"),
                  c.warnings);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    }
}

TEST(DebugOverlayTest, TheRestartButtonReloadsTheActiveScene) {
    OverlayScene scene("DebugOn");
    ASSERT_NE(scene.button, nullptr);
    int loads = 0;
    std::string loaded;
    scene.runtime.Scenes().AddSceneLoadedListener([&](Engine::Scene& s, Engine::LoadSceneMode) {
        ++loads;
        loaded = s.Name();
    });
    scene.button->Click();
    EXPECT_EQ(loads, 0) << "the load happens at the start of the next frame";
    scene.runtime.Frame();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(loaded, "Overlay");
}

}  // namespace
}  // namespace Testing
