#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/camera/TimelineLibrary.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Testing {
namespace {

TEST(WalkAnimationTest, ThePlayerWalksWhileItsAgentMovesAndStandsWhenItStops) {
    const std::string folder = std::string(TAPEWISE_SOURCE_DIR) + "/content";
    Engine::Runtime runtime;
    runtime.Content() = folder;
    Engine::ContentSceneSource content(runtime.Content());
    ASSERT_TRUE(content.Attach(runtime.Scenes()));
    runtime.Scenes().LoadScene("Boot");
    runtime.Frame();  // the boot scene asks for the remembered level
    for (int i = 0; i < 60; ++i) runtime.Frame();
    Engine::Animator* animator = nullptr;
    runtime.Scenes().ActiveScene().ForEachObject([&](Engine::GameObject& object) {
        if (object.Name() == "Player") animator = object.GetComponent<Engine::Animator>();
    });
    ASSERT_NE(animator, nullptr);
    // The first level opens on a cut scene, which holds the character still.
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");
    for (int i = 0; i < 100; ++i) runtime.Frame();
    EXPECT_EQ(animator->CurrentStateName(0), "Walk");
    // At the stop in the enemy area the character stands and attacks.
    for (int i = 0; i < 600; ++i) runtime.Frame();
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");
}

}  // namespace
}  // namespace Testing
