// Enemy areas and bystanders on the areas fixture: AreaA activates its two active enemies at once
// (a third one is inactive), AreaB one after another; each area has a bystander.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyContainer.h"
#include "game/enemies/EnemyContainerWithAlternateActivation.h"
#include "tests/game/fixtures/enemies/EnemyWorld.h"

namespace Testing {
namespace {

using Gameplay::Level::Character::Enemies::Enemy;
using Gameplay::Level::Character::Enemies::EnemyContainer;
using TypeZone = Gameplay::Level::WrappingItem::WrappingZone::TypeZone;

// Each name is followed by a blank, so a full area reads "A1 A2 " with the blank at the end, and
// an area with no living active enemy gives an empty string. The order is the order of the area's
// own view.
std::string Names(const EnemyContainer& area) {
    std::string names;
    for (auto& enemy : area.ActiveEnemies()) names += enemy.MyTramsform().GetGameObject().Name() + " ";
    return names;
}

// One wrap is StartWrap followed by EndWrap on the same zone. No frame runs in between or
// afterwards, so whatever a test checks right after this call has to happen inside those two
// calls.
void Wrap(EnemyWorld& world, const std::string& enemy, TypeZone type, int times = 1) {
    auto& zone = world.Zone(enemy, type);
    for (int i = 0; i < times; ++i) {
        zone.StartWrap();
        zone.EndWrap();
    }
}

TEST(AreaTest, AreaActivatesOnceItsActiveEnemiesThenItsBystandersAndCountsOnlyTheLiving) {
    EnemyWorld world("Areas");
    auto& area = world.Get<EnemyContainer>("AreaA");
    Engine::Transform& player = world.Object("Player").GetTransform();
    EXPECT_TRUE(world.Get<Engine::BoxCollider>("AreaA").IsTrigger());
    // Take() hands over what was recorded since the last one and empties the record, so the next
    // check sees only what the activation caused.
    world.Take();

    area.ActiveZone(player);
    EXPECT_EQ(world.Take(), "A1 SetTrigger Walk\nA2 SetTrigger Walk\nFanA SetTrigger Cheer\n");
    EXPECT_EQ(Names(area), "A1 A2 ") << "the inactive A3 is not part of the area";
    EXPECT_FALSE(world.Get<Enemy>("A3").IsAlive());
    area.ActiveZone(player);
    world.Frames(5);
    EXPECT_EQ(world.Take("Set"), "") << "a second activation changes nothing";

    // Every enemy roams among the children of the area's roaming root and the player.
    Wrap(world, "A1", TypeZone::HEAD);
    // Which point the enemy picks is left open, so the destination only has to equal one of the
    // allowed positions. The size check below expects four, three roaming points and the player; a
    // root without children would otherwise leave the player alone and weaken the test.
    const Engine::Vector3 destination = world.Get<Engine::NavAgent>("A1").Destination();
    std::vector<Engine::Vector3> allowed = {player.Position()};
    for (Engine::Transform* point : world.Below("AreaA", "RoamingPoints").GetTransform().Children())
        allowed.push_back(point->Position());
    EXPECT_EQ(allowed.size(), 4u);
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), destination), allowed.end());

    // The view is live: a defeated enemy drops out at once.
    Wrap(world, "A1", TypeZone::LEGS);
    // One wrap on the head and one on the legs defeat A1, while A2 is wrapped twice on each of two
    // zones below before it drops out.
    EXPECT_EQ(Names(area), "A2 ");
    Wrap(world, "A2", TypeZone::HANDS, 2);
    Wrap(world, "A2", TypeZone::LEGS, 2);
    EXPECT_FALSE(area.ActiveEnemies().Any());
    EXPECT_EQ(area.ActiveEnemies().Count(), 0);
}

TEST(AreaTest, AlternateAreaInitialisesEveryEnemyAtOnceAndActivatesThemHalfASecondApart) {
    EnemyWorld world("Areas");
    auto& area = world.Get<Gameplay::Level::Character::Enemies::EnemyContainerWithAlternateActivation>("AreaB");
    world.Frames(3);
    world.Take();
    world.log.Clear();
    // Taken after the warm-up frames and right before the activation, so every time below counts
    // from the activation itself.
    const double start = world.Runtime().Time();
    area.ActiveZone(world.Object("Player").GetTransform());
    EXPECT_EQ(Names(area), "B1 B2 B3 ") << "all alive from the first moment";
    // The state tells the two steps apart: B2 is already alive and listed, but has no state until
    // its turn.
    EXPECT_NE(world.Get<Enemy>("B1").CurrentState(), nullptr);
    EXPECT_EQ(world.Get<Enemy>("B2").CurrentState(), nullptr) << "initialised, waiting for its turn";

    // When each "active" line came, by the runtime's clock, and what it said the time was.
    std::vector<double> seenAt, saidAt;
    std::vector<std::string> said;
    // Splits each "active " line at its last blank: the part before it goes to said, the number
    // after it is the time the line claims. The log is cleared at the end, or the next call would
    // collect the same lines again.
    auto collect = [&] {
        for (const auto& entry : world.log.Entries()) {
            if (entry.text.rfind("active ", 0) != 0) continue;
            seenAt.push_back(world.Runtime().Time() - start);
            saidAt.push_back(std::strtod(entry.text.substr(entry.text.rfind(' ') + 1).c_str(), nullptr) - start);
            said.push_back(entry.text.substr(0, entry.text.rfind(' ')));
        }
        world.log.Clear();
    };
    // Picks up B1's line before any frame runs, so its time is 0.
    collect();
    // At 1/60 s a frame this covers 2.5 s, well past the third turn at 1.0 s, so a repeated or
    // surplus line would show up too.
    for (int frame = 0; frame < 150; ++frame) {
        world.Frames(1);
        collect();
    }
    // Has to stop the test on a mismatch, because the loop below reads three entries from each
    // list.
    ASSERT_EQ(said, (std::vector<std::string>{"active B1 (Gameplay::Level::Character::Enemies::Enemy)",
                                             "active B2 (Gameplay::Level::Character::Enemies::Enemy)",
                                             "active B3 (Gameplay::Level::Character::Enemies::Enemy)"}));
    const double frame = 1.0 / 60.0;
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // The turns are due at 0, 0.5 and 1.0 s. A wait can only end on a frame, hence one frame
        // of tolerance; the time in the line must match the clock of that same frame much more
        // closely.
        EXPECT_NEAR(seenAt[k], 0.5 * double(k), frame + 1e-4);
        EXPECT_NEAR(saidAt[k], seenAt[k], 1e-4);
    }
    EXPECT_EQ(world.Take("Walk"), "B1 SetTrigger Walk\nB2 SetTrigger Walk\nB3 SetTrigger Walk\n");
}

TEST(AreaTest, EnemyBeatenBeforeItsTurnStaysDownWhenItsTurnComes) {
    EnemyWorld world("Areas");
    auto& area = world.Get<EnemyContainer>("AreaB");
    area.ActiveZone(world.Object("Player").GetTransform());
    Wrap(world, "B2", TypeZone::HANDS);
    Wrap(world, "B2", TypeZone::LEGS);
    ASSERT_FALSE(world.Get<Enemy>("B2").IsAlive());
    // No frame has run since the activation, so the Walk in this list comes from the wrap on the
    // hands and not from B2's turn.
    EXPECT_EQ(world.Take("B2 SetTrigger"), "B2 SetTrigger AffectHands\nB2 SetTrigger AffectHands\nB2 SetTrigger Walk\n"
                                           "B2 SetTrigger AffectLegs\nB2 SetTrigger AffectLegs\nB2 SetTrigger Fall\n");
    const Engine::Vector3 fallen = world.Object("B2").GetTransform().Position();

    // Passes B2's turn at 0.5 s and B3's at 1.0 s. B3's line proves that the sequence went on past
    // the beaten enemy.
    world.Seconds(1.5);
    EXPECT_NE(world.log.Count(Engine::LogLevel::Log, "active B3"), 0) << "its turn has passed";
    EXPECT_EQ(world.Take("B2"), "") << "no walk, no punch";
    EXPECT_EQ(world.Get<Enemy>("B2").CurrentState(), nullptr);
    EXPECT_FALSE(world.Get<Engine::NavAgent>("B2").HasPath());
    EXPECT_EQ(world.Object("B2").GetTransform().Position(), fallen);
    EXPECT_EQ(Names(area), "B1 B3 ");
}

TEST(AreaTest, BystandersCheerWithTheirAreaAndAllClapAtEveryCompletedLevel) {
    // The bus is shared by the whole process, so the count is compared with what it was before and
    // not with zero. The inner block ends the world before the second count.
    const int listenersBefore = Services::Events::EventBus<Services::Events::GameCompletedEvent>::ListenerCount();
    {
        EnemyWorld world("Areas");
        world.Get<EnemyContainer>("AreaA").ActiveZone(world.Object("Player").GetTransform());
        EXPECT_EQ(world.Take("Fan"), "FanA SetTrigger Cheer\n");
        for (int level = 0; level < 2; ++level)
            Services::Events::EventBus<Services::Events::GameCompletedEvent>::RaiseRegistrationInfo({});
        // FanB's area was never activated, yet it claps as well, and it does so on each of the two
        // raises.
        EXPECT_EQ(world.Take("Fan"), "FanA SetTrigger Clap\nFanB SetTrigger Clap\nFanA SetTrigger Clap\nFanB SetTrigger Clap\n");
        world.Frames(2);
        EXPECT_EQ(world.Get<Engine::Animator>("FanB").CurrentStateName(0), "Clap");
    }
    EXPECT_EQ(Services::Events::EventBus<Services::Events::GameCompletedEvent>::ListenerCount(), listenersBefore)
        << "gone with their scene";
}

}  // namespace
}  // namespace Testing
