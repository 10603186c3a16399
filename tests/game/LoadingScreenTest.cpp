/*
 * Drives a loading screen in a bare runtime and reads the state of the animator beside it: each
 * Show or Hide is followed by one frame before the state is checked.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/ui/LoadingScreen.h"

namespace Testing {
namespace {

TEST(LoadingScreenTest, ShowAndHideFireTheFadeTriggersOnItsOwnAnimator) {
    Engine::Runtime runtime;
    runtime.Content() = std::string(TAPEWISE_SOURCE_DIR) + "/content";
    Engine::GameObject& object = runtime.CreateGameObject("Loading");
    auto& animator = object.AddComponent<Engine::Animator>("LoadingScreen");
    auto& screen = object.AddComponent<Gameplay::Level::UI::LoadingScreen>();
    runtime.Frame();
    EXPECT_EQ(animator.CurrentStateName(0), "Hidden");
    screen.Show();
    runtime.Frame();
    EXPECT_EQ(animator.CurrentStateName(0), "FadeIn");
    screen.Hide();
    runtime.Frame();
    EXPECT_EQ(animator.CurrentStateName(0), "FadeOut");

    // The capture starts before the bare object exists, so the single warning counted comes from a
    // screen without an animator, with no frame run.
    Engine::LogCapture log;
    runtime.CreateGameObject("Bare").AddComponent<Gameplay::Level::UI::LoadingScreen>().Show();
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "Bare: LoadingScreen has no Animator on its object"), 1);
}

}  // namespace
}  // namespace Testing
