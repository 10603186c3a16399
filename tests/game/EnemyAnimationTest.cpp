// The enemy's animation driver from the game's prefab: rope stages by zone progress, the zone
// layers switched on by their reports and off by the fall.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "game/enemies/AnimationSwitcher.h"
#include "tests/game/fixtures/enemies/EnemyWorld.h"

namespace Testing {
namespace {

using Gameplay::Level::Character::Enemies::AnimationSwitcher;
using TypeZone = Gameplay::Level::WrappingItem::WrappingZone::TypeZone;

// Returns the active ropes in the order of this list, each name followed by a space, so expected
// strings must keep both: two head stages read "RopeHead1 RopeHead2 ". ActiveSelf reads the rope's
// own flag, whatever its parents' state.
std::string VisibleRopes(EnemyWorld& world) {
    std::string shown;
    for (const char* rope : {"RopeHead1", "RopeHead2", "RopeHands1", "RopeHands2", "RopeLegs"})
        if (world.Below("Thug", rope).ActiveSelf()) shown += std::string(rope) + " ";
    return shown;
}

TEST(EnemyAnimationTest, RopesShowByProgressAndStayShown) {
    struct Case {
        TypeZone zone;
        std::vector<float> reports;  // the zone's progress, report by report
        const char* shown;
    };
    // A report shows just the stage it falls in and never fills in a skipped one: hands at 2/3
    // show RopeHands2 alone, while 0.5 and then 1.0 leave both on. Legs have a single stage, still
    // hidden at 0.5 and shown at 2/3.
    const std::vector<Case> cases = {
        {TypeZone::HEAD, {1.0f}, "RopeHead2 "},  // one tape: straight to the second stage
        {TypeZone::HEAD, {0.5f}, "RopeHead1 "},
        {TypeZone::HEAD, {0.5f, 1.0f, 1.0f}, "RopeHead1 RopeHead2 "},
        {TypeZone::HANDS, {1.0f / 3.0f}, "RopeHands1 "},
        {TypeZone::HANDS, {2.0f / 3.0f}, "RopeHands2 "},
        {TypeZone::HANDS, {0.5f, 1.0f}, "RopeHands1 RopeHands2 "},
        {TypeZone::LEGS, {0.5f}, ""},
        {TypeZone::LEGS, {1.0f / 3.0f, 2.0f / 3.0f}, "RopeLegs "},
        {TypeZone::LEGS, {1.0f}, "RopeLegs "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "zone " << int(c.zone) << ", last report " << c.reports.back());
        // Shown ropes stay shown, so each row needs a fresh enemy or it would inherit the previous
        // row's ropes.
        EnemyWorld world("Street");
        ASSERT_EQ(VisibleRopes(world), "") << "ropes wait hidden in the prefab";
        auto& driver = world.Get<AnimationSwitcher>("Thug");
        for (float progress : c.reports) driver.SetDamageProgress(c.zone, progress);
        EXPECT_EQ(VisibleRopes(world), c.shown);
    }
}

TEST(EnemyAnimationTest, ZoneLayersComeOnWithTheirReportsAndGoOffTogetherWithTheFall) {
    EnemyWorld world("Street");
    auto& driver = world.Get<AnimationSwitcher>("Thug");
    auto& animator = world.Get<Engine::Animator>("Thug");
    // Layer indices follow the controller's layer order; reordering its layers means changing
    // these too.
    const int legs = 1, hands = 2;
    ASSERT_FLOAT_EQ(animator.GetLayerWeight(legs), 0.0f);
    ASSERT_FLOAT_EQ(animator.GetLayerWeight(hands), 0.0f);
    driver.SetDamageProgress(TypeZone::HEAD, 1.0f);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(legs), 0.0f) << "the head has no layer of its own";
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(hands), 0.0f);
    // The weight is a switch, not a blend by progress: hands at 0.5 get the full weight 1, and the
    // 0.5 itself goes into the "Hands" parameter.
    driver.SetDamageProgress(TypeZone::HANDS, 0.5f);
    driver.SetDamageProgress(TypeZone::LEGS, 1.0f);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(legs), 1.0f);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(hands), 1.0f);
    EXPECT_FLOAT_EQ(animator.GetFloat("Hands"), 0.5f);

    // No frame runs before the weights are read, so both layers must drop inside the call.
    driver.Final();
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(legs), 0.0f);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(hands), 0.0f);
    // The state change, unlike the weights, needs the animator to run for some frames.
    world.Frames(30);
    EXPECT_EQ(animator.CurrentStateName(0), "Fall");
    EXPECT_EQ(world.log.Count(Engine::LogLevel::Warning), 0) << "every parameter the driver sets is in the controller";
}

}  // namespace
}  // namespace Testing
