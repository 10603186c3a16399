/*
 * Runs 3D rigid bodies through whole frames and compares their velocity and position with values
 * worked out by hand. The tables repeat one set-up in a fresh runtime per row, so nothing carries
 * over between rows. Where the numbers depend on the step length it is set explicitly; the contact
 * tests use the default, at which 60 frames make one second.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"

namespace Engine {
namespace {

RuntimeSettings StepOf(float seconds) {
    RuntimeSettings settings;
    settings.fixedDeltaTime = seconds;
    return settings;
}

TEST(PhysicsBody, DynamicBodyFallsUnderTheRuntimesGravity) {
    Runtime runtime(StepOf(0.02f));
    EXPECT_EQ(Physics::Gravity(), Vector3(0, -9.81f, 0));
    Physics::SetGravity({0, -10, 0});
    GameObject& ball = runtime.CreateGameObject("Ball");
    ball.GetTransform().SetPosition({0, 100, 0});
    Rigidbody& body = ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>();
    for (int i = 0; i < 50; ++i) runtime.Frame();
    // Velocity first, then position, every step: y drops by g dt^2 (1 + 2 + ... + n).
    EXPECT_NEAR(body.Velocity().y, -10.0f, 1e-4f);
    // Fifty steps sum to 1275, so the drop is 10 * 0.0004 * 1275 = 5.1 and the ball ends at 94.9.
    // Moving before updating the velocity would give 95.1 instead.
    EXPECT_NEAR(ball.GetTransform().Position().y, 100.0f - 10.0f * 0.02f * 0.02f * (50 * 51 / 2), 1e-3f);

    // Made after the first runtime's gravity was changed, to show that the change does not reach
    // it.
    Runtime other;
    EXPECT_EQ(PhysicsSystem::For(other).World().Gravity(), Vector3(0, -9.81f, 0)) << "gravity is per runtime";
}

TEST(PhysicsBody, DroppedBodiesComeToRestOnASolidBox) {
    struct Case {
        const char* name;
        void (*addShape)(GameObject&);
        float restingHeight;  // of the body's centre on a floor whose top is at 0.5
    };
    // The default shapes give the heights: half a box side or a sphere's radius is 0.5 above the
    // floor top at 0.5, and a capsule 2 high reaches 1 down when upright but only its radius of
    // 0.5 on its side.
    const Case cases[] = {
        {"box", [](GameObject& o) { o.AddComponent<BoxCollider>(); }, 1.0f},
        {"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>(); }, 1.0f},
        {"upright capsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>(); }, 1.5f},
        {"capsule on its side", [](GameObject& o) { o.AddComponent<CapsuleCollider>().SetAxis(CapsuleAxis::Z); }, 1.0f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Runtime runtime;
        runtime.CreateGameObject("Floor").AddComponent<BoxCollider>().SetSize({20, 1, 20});
        GameObject& dropped = runtime.CreateGameObject("Dropped");
        // Off centre in x and z, so that a sideways push out of the floor would show.
        dropped.GetTransform().SetPosition({0.3f, 4, -0.2f});
        Rigidbody& body = dropped.AddComponent<Rigidbody>();
        test.addShape(dropped);
        // Three seconds: the fall takes about 0.8, and the rest checks that the body stays put.
        for (int i = 0; i < 180; ++i) runtime.Frame();
        const Vector3 p = dropped.GetTransform().Position();
        EXPECT_NEAR(p.y, test.restingHeight, 1e-3f);
        EXPECT_NEAR(p.x, 0.3f, 1e-4f) << "pushed straight up, not sideways";
        EXPECT_NEAR(p.z, -0.2f, 1e-4f);
        EXPECT_NEAR(body.Velocity().y, 0.0f, 1e-4f) << "the velocity into the floor is removed";
    }
}

TEST(PhysicsBody, BodyThrownAtAWallStopsAtItAndKeepsSlidingAlongIt) {
    Runtime runtime;
    GameObject& wall = runtime.CreateGameObject("Wall");
    wall.GetTransform().SetPosition({5, 0, 0});
    wall.AddComponent<BoxCollider>().SetSize({1, 10, 100});
    GameObject& ball = runtime.CreateGameObject("Ball");
    Rigidbody& body = ball.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({10, 0, 2});
    ball.AddComponent<SphereCollider>();
    for (int i = 0; i < 60; ++i) runtime.Frame();
    // The wall's near face is at 4.5, less the radius of 0.5. The ball gets there after 0.4 s, and
    // in the remaining 0.6 s it may move along z only.
    EXPECT_NEAR(ball.GetTransform().Position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(ball.GetTransform().Position().z, 2.0f, 1e-3f) << "no friction";
    EXPECT_EQ(body.Velocity(), Vector3(0, 0, 2));
}

TEST(PhysicsBody, KinematicBodyMovesOnlyWithItsTransform) {
    Runtime runtime;
    GameObject& object = runtime.CreateGameObject("Player");
    object.GetTransform().SetPosition({1, 2, 3});
    Rigidbody& body = object.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    object.AddComponent<BoxCollider>();
    runtime.CreateGameObject("Floor").AddComponent<BoxCollider>().SetSize({10, 10, 10});  // overlapping it
    // With gravity and the overlapping floor this makes three reasons to move, and a kinematic
    // body must ignore them all.
    body.AddForce({0, 100, 0}, ForceMode::Impulse);
    for (int i = 0; i < 10; ++i) runtime.Frame();
    EXPECT_EQ(object.GetTransform().Position(), Vector3(1, 2, 3));
    EXPECT_EQ(body.Velocity(), Vector3(0));
}

TEST(PhysicsBody, ForceModesChangeTheVelocityByMassAndStep) {
    struct Case {
        ForceMode mode;
        float atOnce;      // velocity.x right after AddForce((10, 0, 0)) on a 2 kg body
        float afterStep;   // after one 0.02 s step, and every step after it
    };
    // Force and Acceleration wait for the next step and are multiplied by its 0.02 s; Impulse and
    // VelocityChange act at once. Only Force and Impulse divide by the mass of 2, giving 0.1 and 5
    // against 0.2 and 10.
    const Case cases[] = {
        {ForceMode::Force, 0.0f, 10.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 0.0f, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f, 10.0f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(int(test.mode));
        Runtime runtime(StepOf(0.02f));
        GameObject& object = runtime.CreateGameObject("Thrown");
        Rigidbody& body = object.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetMass(2);
        body.AddForce({10, 0, 0}, test.mode);
        EXPECT_FLOAT_EQ(body.Velocity().x, test.atOnce);
        runtime.Frame();
        EXPECT_FLOAT_EQ(body.Velocity().x, test.afterStep);
        // The step moves the body with the velocity it has just updated: 0.1 * 0.02 = 0.002 for
        // Force.
        EXPECT_FLOAT_EQ(object.GetTransform().Position().x, test.afterStep * 0.02f);
        runtime.Frame();
        EXPECT_FLOAT_EQ(body.Velocity().x, test.afterStep) << "a force acts for one step only";
    }
}

TEST(PhysicsBody, MassThatIsNotPositiveIsLoggedAndIgnored) {
    Runtime runtime;
    LogCapture log;
    Rigidbody& body = runtime.CreateGameObject("Crate").AddComponent<Rigidbody>();
    body.SetMass(3);
    body.SetMass(0);
    body.SetMass(-1);
    EXPECT_FLOAT_EQ(body.Mass(), 3);
    // One warning for 0 and one for -1; the valid 3 is kept.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Crate (Engine::Rigidbody): mass"), 2);
}

}  // namespace
}  // namespace Engine
