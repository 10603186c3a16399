/*
 * Drives walking agents through a real runtime, frame by frame, and judges them by where they
 * stand after each frame. The fixture builds the scene from game objects; a test then sets a
 * destination and lets RunUntil advance the frames, with checks on speed, distance or heading run
 * in between. HasPath() turning false is the usual sign that a walk has ended, whether at the
 * destination or at the nearest point to it. Destroyed objects leave only during a later frame, so
 * tests that reuse the ground run one between cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"

namespace Engine::Testing {
namespace {

float FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A runtime with a ground of the given size, and helpers to place obstacles and agents on it.
struct NavAgentTest : ::testing::Test {
    Runtime runtime;
    NavSurface* ground = nullptr;
    // Plain pointers that do not own the obstacles: a test that destroys one must also take it out
    // of here, or InsideAnObstacle would read a dead object.
    std::vector<NavObstacle*> obstacles;

    // Size is the full extent, so the default ground reaches from -10 to 10 in x and z.
    void MakeGround(Vector3 size = {20, 0, 20}, Vector3 position = {0, 0, 0}) {
        GameObject& object = runtime.CreateGameObject("Ground");
        object.GetTransform().SetPosition(position);
        ground = &object.AddComponent<NavSurface>();
        ground->SetSize(size);
    }
    NavObstacle& AddObstacle(Vector3 position, Vector3 size) {
        GameObject& object = runtime.CreateGameObject("Crate");
        object.GetTransform().SetPosition(position);
        NavObstacle& obstacle = object.AddComponent<NavObstacle>();
        obstacle.SetSize(size);
        obstacles.push_back(&obstacle);
        return obstacle;
    }
    NavAgent& AddAgent(Vector3 position, std::string name = "Walker") {
        GameObject& object = runtime.CreateGameObject(std::move(name));
        object.GetTransform().SetPosition(position);
        return object.AddComponent<NavAgent>();
    }
    static Vector3 Position(const NavAgent& agent) { return agent.GetTransform().Position(); }
    // Runs frames until done() or the limit; each frame is followed by check(). Frames run.
    int RunUntil(const std::function<bool()>& done, int limit, const std::function<void()>& check = {}) {
        // A frame runs before done() is asked for the first time. The limit is returned both when
        // done() holds on the last frame and when it never holds, so the caller has to test the
        // outcome itself.
        for (int frame = 1; frame <= limit; ++frame) {
            runtime.Frame();
            if (check) check();
            if (done()) return frame;
        }
        return limit;
    }
    bool InsideAnObstacle(const Vector3& p) const {
        for (const NavObstacle* obstacle : obstacles) {
            const NavBox box = obstacle->WorldBox();
            // Height is ignored, and the strict comparison lets an agent touch a crate's side
            // without counting as inside.
            if (std::abs(p.x - box.center.x) < box.halfSize.x && std::abs(p.z - box.center.z) < box.halfSize.z)
                return true;
        }
        return false;
    }
};

TEST_F(NavAgentTest, WalksToADestinationOnOpenGroundWithinSpeedAndAccelerationAndStopsOnIt) {
    MakeGround({20, 0, 20}, {0, 0.5f, 0});
    NavAgent& agent = AddAgent({-4, 0, -3});
    const Vector3 destination{5, 0.5f, 3};
    ASSERT_TRUE(agent.SetDestination(destination));
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);

    const float dt = runtime.Settings().fixedDeltaTime;
    Vector3 last = Position(agent);
    float lastSpeed = 0, overshoot = 0;
    const Vector3 heading = glm::normalize(destination - last);
    RunUntil([&] { return !agent.HasPath(); }, 600, [&] {
        const Vector3 p = Position(agent);
        EXPECT_FLOAT_EQ(p.y, 0.5f) << "agents stand on the ground";
        const float speed = FlatDistance(p, last) / dt;
        EXPECT_LE(speed, agent.Speed() + 1e-3f);
        EXPECT_LE(speed - lastSpeed, agent.Acceleration() * dt + 1e-3f) << "no jump in speed";
        // Projected onto the heading, this is negative while the agent is short of the destination
        // and positive once it is past it; the maximum starts at 0, so short positions do not
        // count.
        overshoot = std::max(overshoot, glm::dot(Vector3(p.x, 0.5f, p.z) - destination, heading));
        last = p;
        lastSpeed = speed;
    });
    EXPECT_FALSE(agent.HasPath());
    EXPECT_LT(Math::Distance(Position(agent), destination), 0.01f);
    EXPECT_LE(overshoot, 1e-3f) << "braking ends on the destination, not past it";
    EXPECT_EQ(agent.Velocity(), Vector3(0));
    runtime.Frame();
    EXPECT_LT(Math::Distance(Position(agent), destination), 0.01f) << "it stays there";
}

TEST_F(NavAgentTest, RoutesAroundAWallOfObstaclesWithoutEnteringOne) {
    MakeGround();
    // A wall across the ground from x = -7 to 7, crates side by side; the way round is at either end.
    for (float x = -6.5f; x <= 6.5f; x += 1.0f) AddObstacle({x, 0.5f, 0}, {1, 1, 1});
    // The ground reaches x = 10 and the wall x = 7, so a gap of 3 units is left at each end.
    NavAgent& agent = AddAgent({1, 0, -4});
    const Vector3 destination{-1, 0, 4};
    ASSERT_TRUE(agent.SetDestination(destination));
    // Two turns at one end of the wall and the destination itself.
    EXPECT_GE(agent.PathCorners().size(), 3u) << "a straight line would cross the wall";

    bool entered = false;
    const int frames = RunUntil([&] { return Math::Distance(Position(agent), destination) <= 0.3f; }, 1200,
                                [&] { entered = entered || InsideAnObstacle(Position(agent)); });
    EXPECT_FALSE(entered);
    EXPECT_LE(Math::Distance(Position(agent), destination), 0.3f) << "after " << frames << " frames";
    EXPECT_GT(frames, 200) << "the detour is longer than the straight 8 units";
}

struct UnreachableCase {
    const char* name;
    Vector3 destination;
    Vector3 expectedStop;
    bool walled;  // the destination sits inside a closed ring of crates
};

TEST_F(NavAgentTest, StopsAtTheNearestReachablePointWhenTheDestinationCannotBeReached) {
    const UnreachableCase cases[] = {
        {"beyond the ground's edge", {14, 0, 2}, {10, 0, 2}, false},
        {"inside a ring of crates", {5, 0, 0}, {3.5f, 0, 0}, true},
        {"above the ground", {2, 3, 1}, {2, 0, 1}, false},
    };
    MakeGround();
    for (const UnreachableCase& c : cases) {
        SCOPED_TRACE(c.name);
        // These crates go only in the frame below, after the new ones are added; clearing the list
        // at once keeps it free of pointers to them.
        for (NavObstacle* obstacle : obstacles) Destroy(obstacle->GetGameObject());
        obstacles.clear();
        if (c.walled) {
            // A 4 x 4 ring round (6, 0): its inner side is 1.5 from the centre, the outer 2.
            for (float t = -1.75f; t <= 1.76f; t += 0.5f) {
                // t takes eight values from -1.75 to 1.75; the bound of 1.76 keeps the last one
                // in. The corner crates are placed twice, by a row and by a column, which closes
                // the ring.
                AddObstacle({6 + t, 0.5f, -1.75f}, {0.5f, 1, 0.5f});
                AddObstacle({6 + t, 0.5f, 1.75f}, {0.5f, 1, 0.5f});
                AddObstacle({4.25f, 0.5f, t}, {0.5f, 1, 0.5f});
                AddObstacle({7.75f, 0.5f, t}, {0.5f, 1, 0.5f});
            }
        }
        runtime.Frame();  // destroys last case's crates
        NavAgent& agent = AddAgent({0, 0, 0}, c.name);
        ASSERT_TRUE(agent.SetDestination(c.destination));
        // Only the case above the ground has a height. Its point (2, 3, 1) lies over open ground,
        // so the path to (2, 0, 1) counts as complete, although the agent ends 3 units below the
        // destination.
        EXPECT_EQ(agent.PathStatus(), c.destination.y != 0 ? NavPathStatus::Complete : NavPathStatus::Partial);
        RunUntil([&] { return !agent.HasPath(); }, 900);
        EXPECT_FALSE(agent.HasPath());
        // Within a cell of the expected point: the ground's edge, or the ring's outer side (4) less the
        // agents' radius, which the ground keeps from the crates.
        EXPECT_LT(Math::Distance(Position(agent), c.expectedStop), 0.3f)
            << "stopped at " << Position(agent).x << ", " << Position(agent).y << ", " << Position(agent).z;
        if (c.destination.y != 0) {
            EXPECT_GT(Math::Distance(Position(agent), c.destination), 0.3f) << "never reached, as game code expects";
        }
        Destroy(agent.GetGameObject());
    }
}

TEST_F(NavAgentTest, DisablingStopsInPlaceAndEnablingMovesNothingUntilADestinationIsSet) {
    MakeGround();
    NavAgent& agent = AddAgent({-5, 0, 0});
    const Vector3 destination{5, 0, 0};
    agent.SetDestination(destination);
    RunUntil([] { return false; }, 60);
    ASSERT_GT(Position(agent).x, -4.0f) << "walking";

    agent.SetEnabled(false);
    const Vector3 stoppedAt = Position(agent);
    RunUntil([] { return false; }, 60, [&] { ASSERT_EQ(Position(agent), stoppedAt); });
    EXPECT_EQ(agent.Velocity(), Vector3(0));
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.Destination(), destination);

    agent.SetEnabled(true);
    RunUntil([] { return false; }, 30);
    EXPECT_EQ(Position(agent), stoppedAt) << "enabling alone does not walk on";
    agent.SetDestination(destination);
    RunUntil([&] { return !agent.HasPath(); }, 600);
    EXPECT_LT(Math::Distance(Position(agent), destination), 0.01f);
}

TEST_F(NavAgentTest, SpeedZeroHoldsTheAgentUntilTheSpeedComesBack) {
    MakeGround();
    NavAgent& agent = AddAgent({0, 0, 0});
    agent.SetSpeed(-2);
    EXPECT_EQ(agent.Speed(), 0.0f) << "speed is never negative";
    const Vector3 destination{0, 0, 6};
    ASSERT_TRUE(agent.SetDestination(destination));
    RunUntil([] { return false; }, 60, [&] { ASSERT_EQ(Position(agent), Vector3(0)); });
    // Speed 0 keeps the path, unlike disabling, which drops it; that is why the walk below resumes
    // without a new SetDestination.
    EXPECT_TRUE(agent.HasPath()) << "the path waits";

    // A walk held halfway (a cut scene) stops at once and goes on to the same point afterwards.
    agent.SetSpeed(3);
    RunUntil([&] { return Position(agent).z > 3; }, 300);
    agent.SetSpeed(0);
    runtime.Frame();
    const Vector3 heldAt = Position(agent);
    RunUntil([] { return false; }, 30, [&] { ASSERT_EQ(Position(agent), heldAt); });
    agent.SetSpeed(3);
    RunUntil([&] { return !agent.HasPath(); }, 300);
    EXPECT_LT(Math::Distance(Position(agent), destination), 0.01f);
}

TEST_F(NavAgentTest, TurnsTowardWhereItWalksNoFasterThanItsAngularSpeed) {
    MakeGround();
    NavAgent& agent = AddAgent({0, 0, 5});
    agent.SetAngularSpeed(90);
    agent.SetDestination({0, 0, -8});  // straight behind it: it faces +Z
    const float dt = runtime.Settings().fixedDeltaTime;
    Quaternion last = agent.GetTransform().Rotation();
    float largestTurn = 0;
    // The dot product passes 0.9999 within about 0.8 degrees of straight behind, so the loop ends
    // only with the turn all but finished.
    const int frames = RunUntil(
        [&] { return glm::dot(agent.GetTransform().Forward(), Vector3(0, 0, -1)) > 0.9999f; }, 600, [&] {
            const Quaternion now = agent.GetTransform().Rotation();
            largestTurn = std::max(largestTurn, Math::Angle(last, now));
            last = now;
        });
    // The upper bound is one step's share of the turn rate; the lower one makes sure that the
    // agent really uses that rate, so a barely turning agent would not pass.
    EXPECT_LE(largestTurn, 90 * dt + 0.01f);
    EXPECT_GT(largestTurn, 90 * dt * 0.9f);
    // 180 degrees at 90 per second is 2 seconds, or 120 steps of 1/60 s; the bound leaves one
    // frame of slack.
    EXPECT_GE(frames, 119) << "half a turn at 90 degrees per second takes two seconds";
    EXPECT_LT(frames, 200);
    EXPECT_NEAR(agent.GetTransform().Up().y, 1.0f, 1e-4f) << "turns about the vertical only";
}

struct CrossingCase {
    const char* name;
    Vector3 aFrom, aTo, bFrom, bTo;
};

TEST_F(NavAgentTest, TwoAgentsCrossingKeepApartAndBothArrive) {
    // In the first case both walk the same line in opposite directions; in the second their lines
    // lie 0.2 apart. In the third both start 5 units from the crossing point at (0, 0, 0), so
    // agents of equal speed would reach it together.
    const CrossingCase cases[] = {
        {"head on", {-5, 0, 0}, {5, 0, 0}, {5, 0, 0}, {-5, 0, 0}},
        {"nearly head on", {-5, 0, 0.1f}, {5, 0, 0.1f}, {5, 0, -0.1f}, {-5, 0, -0.1f}},
        {"at right angles", {-5, 0, 0}, {5, 0, 0}, {0, 0, -5}, {0, 0, 5}},
    };
    MakeGround();
    for (const CrossingCase& c : cases) {
        SCOPED_TRACE(c.name);
        NavAgent& a = AddAgent(c.aFrom, "A");
        NavAgent& b = AddAgent(c.bFrom, "B");
        a.SetDestination(c.aTo);
        b.SetDestination(c.bTo);
        // Larger than any distance on the 20 x 20 ground, whose diagonal is about 28.3, so the
        // first frame replaces it.
        float closest = 100;
        RunUntil([&] { return !a.HasPath() && !b.HasPath(); }, 900,
                 [&] { closest = std::min(closest, FlatDistance(Position(a), Position(b))); });
        // Centres no nearer than the two radii together mean that the bodies may touch but not
        // overlap.
        EXPECT_GE(closest, a.Radius() + b.Radius() - 1e-3f);
        EXPECT_LE(Math::Distance(Position(a), c.aTo), 0.3f);
        EXPECT_LE(Math::Distance(Position(b), c.bTo), 0.3f);
        Destroy(a.GetGameObject());
        Destroy(b.GetGameObject());
        runtime.Frame();
    }
}

}  // namespace
}  // namespace Engine::Testing
