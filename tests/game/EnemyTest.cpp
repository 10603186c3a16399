// The enemy on the street fixture (a ground, a player stand-in, two roaming points, one enemy from
// the game's prefab whose head and legs need one tape and whose hands need two): how wraps stop it,
// what it shows, when it falls, how it roams once blind, and how it reaches the player.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/MoveEnemyState.h"
#include "game/enemies/WaitEnemyState.h"
#include "tests/game/fixtures/enemies/EnemyWorld.h"

namespace Testing {
namespace {

using Gameplay::Level::Character::Enemies::Enemy;
using Gameplay::Level::FSM::EnemyState::MoveEnemyState;
using Gameplay::Level::FSM::EnemyState::WaitEnemyState;
using TypeZone = Gameplay::Level::WrappingItem::WrappingZone::TypeZone;

struct Street {
    EnemyWorld world{"Street"};
    Enemy& enemy = world.Get<Enemy>("Thug");
    Engine::NavAgent& agent = world.Get<Engine::NavAgent>("Thug");
    Engine::Transform& player = world.Object("Player").GetTransform();
    std::vector<Engine::Ref<Engine::Transform>> points{&world.Object("P1").GetTransform(), &world.Object("P2").GetTransform()};

    Engine::Vector3 Position() const { return enemy.MyTramsform().Position(); }
    void Start() {
        enemy.Init(player, points);
        enemy.Activate();
    }
    void Wrap(TypeZone type) {
        auto& zone = world.Zone("Thug", type);
        zone.StartWrap();
        zone.EndWrap();
    }
    bool Waiting() const { return dynamic_cast<const WaitEnemyState*>(enemy.CurrentState()) != nullptr; }
    bool Moving() const { return dynamic_cast<const MoveEnemyState*>(enemy.CurrentState()) != nullptr; }
};

TEST(EnemyTest, WrapsStopItEachWrapShowsItsZoneAndTwoFinishedZonesDefeatIt) {
    Street s;
    EXPECT_FALSE(s.enemy.IsAlive());
    s.Start();
    EXPECT_TRUE(s.enemy.IsAlive());
    EXPECT_TRUE(s.Moving());
    EXPECT_EQ(s.world.Take(), "Thug SetTrigger Walk\n");
    s.world.Frames(30);
    ASSERT_LT(s.Position().z, 9.5f) << "it walks toward the player";

    // The hands arrive: it stops in the same call and struggles.
    auto& hands = s.world.Zone("Thug", TypeZone::HANDS);
    hands.StartWrap();
    EXPECT_FALSE(s.agent.Enabled());
    EXPECT_TRUE(s.Waiting());
    hands.EndWrap();
    EXPECT_EQ(s.world.Take(),
              "Thug SetBool Wrapping 1\n"
              "Thug SetBool Wrapping 0\n"
              "Thug SetFloat Hands 0.5\n"
              "Thug SetTrigger AffectHands\n"
              "Thug SetLayerWeight 2 1\n");
    // Half wrapped: it keeps standing.
    const Engine::Vector3 standing = s.Position();
    s.world.Frames(90);
    EXPECT_EQ(s.Position(), standing);
    EXPECT_TRUE(s.Waiting());

    // The finishing wrap shows 1.0 twice (the wrap, then the finished zone) and sends it walking.
    s.Wrap(TypeZone::HANDS);
    EXPECT_EQ(s.world.Take(),
              "Thug SetBool Wrapping 1\n"
              "Thug SetBool Wrapping 0\n"
              "Thug SetFloat Hands 1\n"
              "Thug SetTrigger AffectHands\n"
              "Thug SetLayerWeight 2 1\n"
              "Thug SetFloat Hands 1\n"
              "Thug SetTrigger AffectHands\n"
              "Thug SetLayerWeight 2 1\n"
              "Thug SetTrigger Walk\n");
    EXPECT_TRUE(s.Moving());
    EXPECT_TRUE(s.agent.Enabled());
    EXPECT_TRUE(s.enemy.IsCanSee()) << "only the head takes its sight";
    s.world.Frames(20);
    EXPECT_LT(s.Position().z, standing.z);

    // A second finished zone, whichever it is, defeats it.
    s.Wrap(TypeZone::LEGS);
    EXPECT_EQ(s.world.Take(),
              "Thug SetBool Wrapping 1\n"
              "Thug SetBool Wrapping 0\n"
              "Thug SetFloat Legs 1\n"
              "Thug SetTrigger AffectLegs\n"
              "Thug SetLayerWeight 1 1\n"
              "Thug SetFloat Legs 1\n"
              "Thug SetTrigger AffectLegs\n"
              "Thug SetLayerWeight 1 1\n"
              "Thug SetTrigger Fall\n"
              "Thug SetLayerWeight 1 0\n"
              "Thug SetLayerWeight 2 0\n");
    EXPECT_FALSE(s.enemy.IsAlive());
    EXPECT_TRUE(s.Waiting());
    EXPECT_FALSE(s.agent.Enabled());
    for (TypeZone type : {TypeZone::HEAD, TypeZone::HANDS, TypeZone::LEGS})
        EXPECT_TRUE(s.world.Zone("Thug", type).IsWrapping()) << "every zone refuses tape";
    EXPECT_FLOAT_EQ(s.world.Zone("Thug", TypeZone::HEAD).Progress(), 0.0f);
    const Engine::Vector3 fallen = s.Position();
    s.Wrap(TypeZone::HEAD);
    s.world.Frames(300);
    EXPECT_EQ(s.Position(), fallen);
    EXPECT_EQ(s.world.Take("Thug Set"), "");
    EXPECT_EQ(s.world.Take("event"), "");
}

TEST(EnemyTest, FinishedHeadMakesItRoamLegByLegUntilALegAimedAtThePlayerEnds) {
    Street s;
    // The engine's seeded generator picks each leg among P1, P2 and the player, in that order. A
    // seed whose picks visit both points before the player shows every kind of leg.
    uint64_t seed = 0;
    std::vector<int> picks;
    for (uint64_t candidate = 1; candidate < 200 && seed == 0; ++candidate) {
        Engine::RandomGenerator rng(candidate);
        picks.clear();
        do picks.push_back(rng.Range(0, 3));
        while (picks.back() != 2);
        bool both = false;
        for (size_t i = 1; i + 1 < picks.size(); ++i) both |= picks[i] != picks[i - 1];
        if (both && picks.size() <= 5) seed = candidate;
    }
    ASSERT_NE(seed, 0u);
    const std::vector<Engine::Vector3> candidates = {s.points[0]->Position(), s.points[1]->Position(), s.player.Position()};

    s.Start();
    s.world.Frames(10);
    auto& head = s.world.Zone("Thug", TypeZone::HEAD);
    head.StartWrap();  // plays the zone's effect, which draws from the generator too
    s.world.Runtime().Rng().Seed(seed);
    head.EndWrap();
    EXPECT_FALSE(s.enemy.IsCanSee());
    EXPECT_TRUE(s.Moving());

    // Destinations in the order the legs took them; a repeated point is a leg that ends at once.
    std::vector<Engine::Vector3> expected, seen;
    for (int pick : picks)
        if (expected.empty() || expected.back() != candidates[size_t(pick)]) expected.push_back(candidates[size_t(pick)]);
    seen.push_back(s.agent.Destination());
    int frames = 0;
    while (s.world.Count("EnemyReachedPlayerEvent") == 0 && frames++ < 6000) {
        s.world.Frames(1);
        if (s.world.Count("EnemyReachedPlayerEvent") == 0 && s.agent.Destination() != seen.back())
            seen.push_back(s.agent.Destination());
    }
    EXPECT_EQ(seen, expected);
    s.world.Frames(120);
    EXPECT_EQ(s.world.Take("Reached"), "event EnemyReachedPlayerEvent\n") << "only the leg aimed at the player arrives";
    EXPECT_LE(glm::distance(s.Position(), s.player.Position()), 1.0f);
}

TEST(EnemyTest, WrapStartingWhileWalkingCancelsTheMoveSoOnlyTheNextOneArrives) {
    Street s;
    s.enemy.MyTramsform().SetPosition({0, 0, 4});
    s.Start();
    s.world.Frames(30);
    auto& hands = s.world.Zone("Thug", TypeZone::HANDS);
    hands.StartWrap();
    EXPECT_FALSE(s.agent.Enabled()) << "stopped inside the call, not a frame later";
    const Engine::Vector3 stopped = s.Position();
    s.world.Frames(60);
    EXPECT_EQ(s.Position(), stopped);
    hands.EndWrap();
    s.Wrap(TypeZone::HANDS);  // finished: a fresh move toward the player
    s.world.Frames(600);
    EXPECT_EQ(s.world.Take("Reached"), "event EnemyReachedPlayerEvent\n");
}

TEST(EnemyTest, ArrivalWithinOneUnitOfWhereThePlayerStoodRaisesTheEventOnceThenThePunchLands) {
    struct Case {
        float distance;
        bool movePlayerAway;  // the destination is taken when the move starts
        bool atOnce;          // arrives inside Activate, without waiting a frame
    };
    for (const Case& c : {Case{0.5f, false, true}, Case{1.0f, false, true}, Case{1.25f, false, false}, Case{10.0f, true, false}}) {
        SCOPED_TRACE(c.distance);
        Street s;
        s.enemy.MyTramsform().SetPosition({0, 0, c.distance});
        s.world.Take();
        s.Start();
        const Engine::Vector3 target = s.player.Position();
        if (c.movePlayerAway) s.player.SetPosition({5, 0, 0});
        EXPECT_EQ(s.world.Count("EnemyReachedPlayerEvent"), c.atOnce ? 1 : 0);
        for (int frame = 0; frame < 900 && s.world.Count("EnemyReachedPlayerEvent") == 0; ++frame) s.world.Frames(1);
        EXPECT_LE(glm::distance(s.Position(), target), 1.0f);
        if (c.distance > 1.0f) {
            EXPECT_GT(glm::distance(s.Position(), target), 0.9f) << "stops as soon as it is within reach";
        }
        EXPECT_FALSE(s.agent.Enabled());
        EXPECT_TRUE(s.Moving()) << "it stays in the moving state, standing";
        s.world.Frames(240);
        EXPECT_EQ(s.world.Take(),
                  "Thug SetTrigger Walk\n"
                  "event EnemyReachedPlayerEvent\n"
                  "Thug SetTrigger Punch\n"
                  "event EnemyPunchEvent\n");
    }
}

TEST(EnemyTest, AnEnemyDestroyedWhileWalkingTakesItsMoveWithIt) {
    Street s;
    s.enemy.MyTramsform().SetPosition({0, 0, 3});
    s.Start();
    s.world.Frames(5);
    Engine::Destroy(s.world.Object("Thug"));
    s.world.Frames(300);
    EXPECT_EQ(s.world.Take("event"), "");
}

}  // namespace
}  // namespace Testing
