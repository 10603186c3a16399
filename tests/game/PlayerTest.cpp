// The player's state machine on small fixture scenes, played frame by frame: walking the path,
// the decisions at each point, the turn toward the enemies, taps through the real touch input,
// camera ray and raycast, the wrap's steps, being caught and dying.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavAgent.h"
#include "game/events/Events.h"
#include "tests/game/fixtures/player/PlayerStandIns.h"
#include "tests/game/fixtures/player/PlayerWorld.h"

TAPEWISE_REGISTER_COMPONENT(Testing::FakeEnemy);
TAPEWISE_REGISTER_COMPONENT(Testing::FakeTarget);
TAPEWISE_REGISTER_COMPONENT(Testing::PlayerStarter);
TAPEWISE_REGISTER_COMPONENT(Testing::StateProbe);

namespace Testing {
namespace {

using namespace Services::Events;
using Gameplay::Level::FSM::PlayerState::PlayerAttackState;
using Gameplay::Level::FSM::PlayerState::PlayerMoveToNextPointState;
using Gameplay::Level::Character::Player::PlayerController;

// Yaw in degrees of a transform, -180..180.
float Yaw(const Engine::Transform& t) {
    const Engine::Vector3 f = t.Forward();
    return std::atan2(f.x, f.z) * Engine::Math::RAD_TO_DEG;
}

TEST(PlayerPathTest, APathOfNPointsIsWalkedInOrderAndTheStartAfterTheLastAnnouncesItsEnd) {
    PlayerWorld world("Walk");
    auto* agent = world.Object("Player").GetComponent<Engine::NavAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(world.State(), "PlayerMoveToNextPointState") << "Init starts walking at once";
    EXPECT_EQ(agent->Destination(), Engine::Vector3(0, 0, 3));
    EXPECT_FLOAT_EQ(agent->Speed(), 2) << "the settings' speed";

    // Every destination the agent is given, in order, until the end is announced.
    std::vector<Engine::Vector3> destinations{agent->Destination()};
    for (int frame = 0; frame < 1200 && world.Count("PlayerPathCompletedEvent") == 0; ++frame) {
        world.Frames(1);
        if (agent->Destination() != destinations.back()) destinations.push_back(agent->Destination());
    }
    EXPECT_EQ(destinations, (std::vector<Engine::Vector3>{{0, 0, 3}, {2, 0, 5}, {2, 0, 8}}));
    EXPECT_EQ(world.Count("PlayerPathCompletedEvent"), 1);
    EXPECT_LE(Engine::Math::Distance(world.Object("Player").GetTransform().Position(), {2, 0, 8}),
              PlayerMoveToNextPointState::MIN_DISTANCE);
    EXPECT_EQ(world.State(), "PlayerMoveToNextPointState") << "the end of the path keeps the move state";
    EXPECT_FALSE(agent->Enabled()) << "and the character stopped";
    world.Frames(30);
    EXPECT_EQ(world.Count("PlayerPathCompletedEvent"), 1) << "announced once";

    // Walking takes no input: every record is refused with a log, the end of the path included.
    world.Take();
    EventBus<PlayerTouchInputDataEvent>::RaiseRegistrationInfo({});
    EventBus<PlayerTouchInputDataEvent>::RaiseRegistrationInfo({});
    EXPECT_EQ(world.Count("log Lock input!!!"), 2);
}

TEST(PlayerPathTest, APointWithinThreeTenthsIsReachedAtOnceAndOneJustBeyondIsWaitedForEvenWhereNothingWalks) {
    struct Case {
        float distance;
        bool reachedInInit;
    };
    // No ground in this scene: the agent cannot bring the character anywhere.
    for (const Case& c : {Case{0.0f, true}, Case{0.3f, true}, Case{0.3001f, false}, Case{1.0f, false}}) {
        SCOPED_TRACE(c.distance);
        PlayerWorld world("Arrive");
        world.Object("P1").GetTransform().SetPosition({0, 0, c.distance});
        world.Player().Init({});
        EXPECT_EQ(world.Count("PlayerPathCompletedEvent"), c.reachedInInit ? 1 : 0);
        EXPECT_EQ(world.State(), "PlayerMoveToNextPointState");
        world.Frames(120);
        EXPECT_EQ(world.Count("PlayerPathCompletedEvent"), c.reachedInInit ? 1 : 0)
            << "a point out of the character's reach keeps the state waiting";
    }
}

TEST(PlayerPathTest, ACutSceneHoldsTheWalkAndItsEndResumesTowardTheSamePoint) {
    PlayerWorld world("Walk");
    Engine::Transform& player = world.Object("Player").GetTransform();
    world.Frames(30);
    EventBus<StartCadSceneEvent>::RaiseRegistrationInfo({});
    world.Frames(20);  // braking
    const Engine::Vector3 held = player.Position();
    world.Frames(60);
    EXPECT_LT(Engine::Math::Distance(player.Position(), held), 1e-4f) << "speed 0 holds the character";
    EXPECT_EQ(world.State(), "PlayerMoveToNextPointState");
    EventBus<EndCadSceneEvent>::RaiseRegistrationInfo({});
    EXPECT_TRUE(world.Until("PlayerPathCompletedEvent"));
    EXPECT_FLOAT_EQ(world.Object("Player").GetComponent<Engine::NavAgent>()->Speed(), 2);
}

TEST(PlayerWaitTest, EachPointDecidesFromTheAreaItLiesIn) {
    PlayerWorld world("Route");
    ASSERT_TRUE(world.UntilState("PlayerAttackState", 1200));
    // An area is announced on entering its volume and activated (its enemies started) at the first
    // stop inside it; only an area with a living enemy holds the character. P1 lies in an area
    // without enemies, P2 in one whose only enemy is down, P3 in none, P4 in one with two enemies.
    EXPECT_EQ(world.Take(),
              "57 log SetContainer AreaEmpty\n"
              "244 log SetContainer AreaDead\n"
              "306 log Init DeadOne for Player\n"
              "306 log Activate DeadOne\n"
              "558 log SetContainer AreaLive\n"
              "620 log Init Left for Player\n"
              "620 log Activate Left\n"
              "620 log Init Right for Player\n"
              "620 log Activate Right\n");
    EXPECT_LE(Engine::Math::Distance(world.Object("Player").GetTransform().Position(), {0, 0, 20}),
              PlayerMoveToNextPointState::MIN_DISTANCE);
    EXPECT_EQ(world.Player().Scanner()->CurrentEnemyContainer(), world.Object("AreaLive").GetComponent<Gameplay::Level::Character::Enemies::EnemyContainer>());
    world.Frames(120);
    EXPECT_EQ(world.State(), "PlayerAttackState") << "it stays while an enemy lives";
}

// Positions as the attack state reads them, from a plain list.
struct Positions {
    std::vector<Engine::Vector3> list;
    template <class F>
    void ForEach(F&& f) const {
        for (const Engine::Vector3& p : list) f(p);
    }
};

TEST(PlayerAttackTest, TheTurnAimsAtTheLivingEnemiesMiddleWithTheFirstWeighingTwice) {
    struct Case {
        const char* what;
        std::vector<Engine::Vector3> enemies;
        Engine::Vector3 expected;
    };
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {"none", {}, {0, 0, 0}},
        {"one ahead, not normalised away", {{0, 0, 5}}, {0, 0, 1}},
        {"one above ahead: height counts", {{0, 3, 4}}, {0, 0.6f, 0.8f}},
        {"left first, right second", {{-5, 0, 5}, {5, 0, 5}}, {-s / 3, 0, s}},
        {"right first, left second", {{5, 0, 5}, {-5, 0, 5}}, {s / 3, 0, s}},
        {"one standing on the player counts as zero", {{0, 0, 0}, {4, 0, 0}}, {1.0f / 3, 0, 0}},
        {"three", {{0, 0, 2}, {2, 0, 0}, {-2, 0, 0}}, {0, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Engine::Vector3 m = PlayerAttackState::GetMiddleDirection({0, 0, 0}, Positions{c.enemies});
        EXPECT_NEAR(m.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(m.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(m.z, c.expected.z, 1e-6f);
    }
    // Relative to where the character stands.
    const Engine::Vector3 m = PlayerAttackState::GetMiddleDirection({10, 0, 10}, Positions{{{10, 0, 12}}});
    EXPECT_NEAR(m.z, 1, 1e-6f);
}

TEST(PlayerAttackTest, TheCharacterTurnsAtRotateSpeedAndStopsWithinMinRotateAngle) {
    PlayerWorld world("Arena");
    ASSERT_TRUE(world.UntilState("PlayerAttackState", 600));
    Engine::Transform& player = world.Object("Player").GetTransform();
    // The enemy stands to the right of the point where the character stopped facing ahead; the first
    // step of the turn ran inside the state's start.
    const Engine::Vector3 toEnemy = world.Object("Thug").GetTransform().Position() - player.Position();
    const float target = std::atan2(toEnemy.x, toEnemy.z) * Engine::Math::RAD_TO_DEG;
    ASSERT_GT(target, 80.0f);
    const float step = 50.0f / 60.0f;  // RotateSpeed 50 degrees per second, 60 frames a second
    EXPECT_NEAR(Yaw(player), step, 0.05f);
    std::vector<float> yaws{Yaw(player)};
    for (int i = 0; i < 240; ++i) {
        world.Frames(1);
        yaws.push_back(Yaw(player));
    }
    int turning = 1;
    for (size_t i = 1; i < yaws.size(); ++i)
        if (yaws[i] != yaws[i - 1]) {
            ++turning;
            EXPECT_NEAR(yaws[i] - yaws[i - 1], step, 0.01f) << "frame " << i;
        }
    EXPECT_LE(target - yaws.back(), 5.0f) << "it stops once within MinRotateAngle of the enemy";
    EXPECT_GT(target - yaws.back(), 5.0f - step) << "and not a step later, short of facing it";
    EXPECT_EQ(turning, int(std::ceil((target - 5.0f) / step)));
}

TEST(PlayerAttackTest, AWrapStillOutWhenThePlayerIsCaughtEndsOnItsTargetButNeverSendsThePlayerOn) {
    PlayerWorld world("Arena");
    ASSERT_TRUE(world.UntilState("PlayerAttackState", 600));
    world.Take();
    world.Tap("Zone");
    EXPECT_EQ(world.Count("event PlayerStartWrap"), 1);
    world.Frames(20);
    EventBus<GameLoseEvent>::RaiseRegistrationInfo({});
    EXPECT_EQ(world.State(), "PlayerCaughtState");
    world.Seconds(5);
    const std::string steps = world.Take();
    EXPECT_NE(steps.find("log StartWrap Zone"), std::string::npos) << steps;
    EXPECT_NE(steps.find("log EndWrap Zone"), std::string::npos) << steps;
    EXPECT_NE(steps.find("event PlayerStopWrap"), std::string::npos) << steps;
    EXPECT_EQ(world.State(), "PlayerCaughtState") << "the hands' return asks for nothing: the enemy is down, yet no walk";
    EXPECT_FALSE(world.Object("Player").GetComponent<Engine::NavAgent>()->Enabled());

    EventBus<EnemyPunchEvent>::RaiseRegistrationInfo({});
    EXPECT_EQ(world.State(), "PlayerDieState");
    EXPECT_EQ(world.Take(), "412 event PlayerDieEvent\n412 log Player DIE!!!\n");
}

TEST(PlayerEndTest, OnlyACaughtPlayerAnnouncesItsDeathAndTheDeadIgnoreEverything) {
    struct Case {
        const char* events;  // L: GameLoseEvent, P: EnemyPunchEvent, I: an input record
        const char* state;
        int dieEvents;
    };
    const Case cases[] = {
        {"LP", "PlayerDieState", 1},
        {"P", "PlayerDieState", 0},  // a punch while walking: dead, the camera's death reaction does not run
        {"L", "PlayerCaughtState", 0},
        {"LLIPPLIP", "PlayerDieState", 1},
        {"PLPI", "PlayerDieState", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        PlayerWorld world("Walk");
        world.Frames(10);
        ASSERT_EQ(world.State(), "PlayerMoveToNextPointState");
        world.Take();
        for (const char* e = c.events; *e; ++e) {
            if (*e == 'L') EventBus<GameLoseEvent>::RaiseRegistrationInfo({});
            if (*e == 'P') EventBus<EnemyPunchEvent>::RaiseRegistrationInfo({});
            if (*e == 'I') EventBus<PlayerTouchInputDataEvent>::RaiseRegistrationInfo({});
            if (*e != 'I') {
                EXPECT_FALSE(world.Object("Player").GetComponent<Engine::NavAgent>()->Enabled()) << "stopped";
            }
        }
        world.Frames(10);
        EXPECT_EQ(world.State(), c.state);
        EXPECT_EQ(world.Count("event PlayerDieEvent"), c.dieEvents);
        EXPECT_EQ(world.Count("log Player DIE!!!"), c.state == std::string("PlayerDieState") ? 1 : 0);
        EXPECT_EQ(world.Count("Lock input!!!") + world.Count("blocked"), 0) << "caught and dead take input silently";
    }
}

TEST(PlayerEndTest, ThePlayerListensFromItsInitUntilItIsDestroyed) {
    const int before[] = {EventBus<PlayerTouchInputDataEvent>::ListenerCount(), EventBus<StartCadSceneEvent>::ListenerCount(),
                          EventBus<EndCadSceneEvent>::ListenerCount(), EventBus<GameLoseEvent>::ListenerCount(),
                          EventBus<EnemyPunchEvent>::ListenerCount()};
    auto counts = [] {
        return std::vector<int>{EventBus<PlayerTouchInputDataEvent>::ListenerCount(), EventBus<StartCadSceneEvent>::ListenerCount(),
                                EventBus<EndCadSceneEvent>::ListenerCount(), EventBus<GameLoseEvent>::ListenerCount(),
                                EventBus<EnemyPunchEvent>::ListenerCount()};
    };
    {
        PlayerWorld world("Arena");
        ASSERT_TRUE(world.UntilState("PlayerAttackState", 600));
        EXPECT_EQ(counts(), (std::vector<int>{before[0] + 1, before[1] + 1, before[2] + 1, before[3] + 1, before[4] + 1}));
        // Destroyed in the middle of a turn: its routine goes with it.
        Engine::Destroy(world.Object("Player"));
        world.Frames(2);
        EXPECT_EQ(counts(), (std::vector<int>(std::begin(before), std::end(before))));
        EventBus<GameLoseEvent>::RaiseRegistrationInfo({});
        world.Frames(2);
    }
}

}  // namespace
}  // namespace Testing
