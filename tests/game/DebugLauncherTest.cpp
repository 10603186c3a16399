// The test launcher: one push per press of the primary pointer (not while it is held), along its
// forward direction, and a stop when it touches an enemy.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/device/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/debug/TestLauncher.h"

namespace Testing {
namespace {

using Engine::Vector3;

TEST(DebugLauncherTest, EachPressPushesOnceAlongForwardAndAnEnemyStopsTheBody) {
    Engine::Runtime runtime;
    auto& input = runtime.GetSystem<Engine::InputSystem>();
    Engine::GameObject& ball = runtime.CreateGameObject("Ball");
    auto& body = ball.AddComponent<Engine::Rigidbody>();
    body.SetUseGravity(false);
    ball.AddComponent<Engine::BoxCollider>().SetIsTrigger(true);
    ball.GetTransform().SetRotation(Engine::Math::LookRotation(Vector3(1, 0, 0), Vector3(0, 1, 0)));
    auto& launcher = ball.AddComponent<Core::Helpers::TestLauncher>();
    launcher.speed = 60;
    runtime.Frame();
    EXPECT_EQ(launcher.rb.Get(), &body) << "the body is taken from its own object";

    input.Report(Engine::FingerEvent::Down, 0, {10, 10});
    runtime.Frame();
    runtime.Frame();
    const Vector3 pushed = body.Velocity();
    EXPECT_GT(pushed.x, 0.0f);
    EXPECT_NEAR(pushed.y, 0.0f, 1e-5f);
    EXPECT_NEAR(pushed.z, 0.0f, 1e-5f);
    for (int i = 0; i < 5; ++i) runtime.Frame();
    EXPECT_NEAR(body.Velocity().x, pushed.x, 1e-5f) << "holding the button adds nothing";

    input.Report(Engine::FingerEvent::Up, 0, {10, 10});
    runtime.Frame();
    input.Report(Engine::FingerEvent::Down, 0, {10, 10});
    runtime.Frame();
    runtime.Frame();
    EXPECT_NEAR(body.Velocity().x, 2 * pushed.x, 1e-4f) << "a second press pushes again";

    // Far ahead on its way: a prop does not stop it, an enemy does.
    for (const char* tag : {"Untagged", "Enemy"}) {
        Engine::GameObject& other = runtime.CreateGameObject(tag);
        other.SetTag(tag);
        other.AddComponent<Engine::BoxCollider>().SetSize({2, 2, 2});
        other.GetTransform().SetPosition(ball.GetTransform().Position());
        runtime.Frame();
        runtime.Frame();
        if (std::string(tag) == "Enemy") EXPECT_EQ(body.Velocity(), Vector3(0));
        else EXPECT_GT(body.Velocity().x, 0.0f);
        Engine::Destroy(other);
        runtime.Frame();
    }
}

}  // namespace
}  // namespace Testing
