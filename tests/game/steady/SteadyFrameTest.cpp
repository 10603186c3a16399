// The frame allocates nothing once a level is under way: the game's first level, started as the
// game starts it (boot scene, remembered level), played until its enemies walk toward the player,
// then a stretch of frames while they walk must make no heap allocation. A failure names what
// allocated.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "app/common/GameHost.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "game/enemies/Enemy.h"

namespace Testing {
namespace {

using Gameplay::Level::Character::Enemies::Enemy;

constexpr const char* LEVEL = "Level01";
// Frames after the first enemy starts walking before counting: animator transitions and path
// buffers settle in the first moments of the walk.
constexpr int SETTLE_FRAMES = 20;
constexpr int COUNTED_FRAMES = 60;

App::GameHostSettings Settings() {
    App::GameHostSettings settings;
    settings.content = std::string(TAPEWISE_SOURCE_DIR) + "/content";
    return settings;
}

struct Game {
    Engine::LogCapture log;
    App::GameHost host{Settings(), Engine::PlatformServices{}};
    std::vector<Enemy*> enemies;

    Engine::Runtime& Runtime() { return host.GetRuntime(); }
    // Runs frames until pred holds; false when it does not within limit frames.
    template <class Pred>
    bool FramesUntil(int limit, Pred pred) {
        for (int i = 0; i < limit; ++i) {
            if (pred()) return true;
            Runtime().Frame();
        }
        return pred();
    }
    int Walking() const {
        int n = 0;
        for (Enemy* enemy : enemies) {
            const auto* agent = enemy->GetGameObject().GetComponent<Engine::NavAgent>();
            n += agent && enemy->IsAlive() && glm::length(agent->Velocity()) > 0.01f;
        }
        return n;
    }
};

TEST(SteadyFrameTest, FramesWhileTheFirstLevelsEnemiesWalkAllocateNothing) {
    Game game;
    ASSERT_TRUE(game.host.Start());
    ASSERT_TRUE(game.FramesUntil(600, [&] { return game.Runtime().Scenes().ActiveScene().Name() == LEVEL; }))
        << "the boot scene opens " << LEVEL;
    for (Engine::GameObject* root : game.Runtime().Scenes().ActiveScene().RootObjects())
        root->GetComponentsInChildren<Enemy>(game.enemies, true);
    ASSERT_FALSE(game.enemies.empty()) << LEVEL << " has enemies";
    ASSERT_TRUE(game.FramesUntil(60 * 60, [&] { return game.Walking() > 0; })) << "an enemy of " << LEVEL << " walks within a minute";
    for (int i = 0; i < SETTLE_FRAMES; ++i) game.Runtime().Frame();
    const int walkingBefore = game.Walking();
    const uint64_t firstCounted = game.Runtime().FrameCount() + 1;

    Testing::Allocations::Begin();
    for (int i = 0; i < COUNTED_FRAMES; ++i) game.Runtime().Frame();
    const long long allocations = Testing::Allocations::End();

    // Counted only while the enemies kept walking: a catch or a wrap in the stretch would make it
    // a stretch of events, not of steady frames.
    ASSERT_GT(walkingBefore, 0);
    ASSERT_EQ(game.Walking(), walkingBefore) << "the same enemies walk through the counted frames";
    EXPECT_EQ(allocations, 0) << allocations << " heap allocations in frames " << firstCounted << " to "
                              << firstCounted + COUNTED_FRAMES - 1 << " of " << LEVEL << " while " << walkingBefore
                              << " enemies walk; where:\n"
                              << Testing::Allocations::KeptStacks();
}

}  // namespace
}  // namespace Testing
