// The game's cut-scene trigger prefab in a running scene: only the player starts it, its timeline
// plays and ends through the end relay, and the player's walk is held for exactly that time. The
// player's own speed handling is stood in for by a listener that does what the player does.

#include <gtest/gtest.h>

#include "engine/camera/CameraRig.h"
#include "engine/camera/CutscenePlayer.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/device/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/events/Events.h"
#include "game/input/TouchInputHandler.h"
#include "game/player/PlayerController.h"

namespace Testing {
namespace {

using namespace Services::Events;

// Stops the walk on a cut scene's start and restores the configured speed at its end.
struct SpeedStandIn {
    static constexpr float CONFIGURED_SPEED = 2;
    float speed = CONFIGURED_SPEED;
    int starts = 0;
    int ends = 0;
    SpeedStandIn() {
        EventBus<StartCadSceneEvent>::AddListener(this, &SpeedStandIn::OnStart, false);
        EventBus<EndCadSceneEvent>::AddListener(this, &SpeedStandIn::OnEnd, false);
    }
    ~SpeedStandIn() {
        EventBus<StartCadSceneEvent>::RemoveListener(this, &SpeedStandIn::OnStart);
        EventBus<EndCadSceneEvent>::RemoveListener(this, &SpeedStandIn::OnEnd);
    }
    void OnStart(const StartCadSceneEvent&) {
        ++starts;
        speed = 0;
    }
    void OnEnd(const EndCadSceneEvent&) {
        ++ends;
        speed = CONFIGURED_SPEED;
    }
};

Engine::GameObject& Walker(Engine::Runtime& runtime, const char* name, bool isPlayer) {
    Engine::GameObject& object = runtime.CreateGameObject(name);
    object.GetTransform().SetPosition({0, 0, -5});
    object.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
    auto& box = object.AddComponent<Engine::BoxCollider>();
    box.SetSize({0.5f, 1.8f, 0.5f});
    box.SetCenter({0, 0.9f, 0});
    // Characters carry trigger colliders: trigger meets trigger here.
    box.SetIsTrigger(true);
    if (isPlayer) object.AddComponent<Gameplay::Level::Character::Player::PlayerController>();
    return object;
}

// The game's trigger prefab at the origin, a player walker out of its volume, and the walk's stand-in.
struct CutSceneTriggerTest : ::testing::Test {
    Engine::LogCapture log;
    Engine::Runtime runtime;
    Engine::ContentSceneSource content{runtime.Content() = std::string(TAPEWISE_SOURCE_DIR) + "/content"};
    Engine::CutscenePlayer* cutscene = nullptr;
    Engine::GameObject& player = Walker(runtime, "Player", true);
    SpeedStandIn walk;

    void SetUp() override {
        Engine::GameObject* trigger = content.Instantiate("CutSceneTrigger");
        ASSERT_NE(trigger, nullptr);
        cutscene = trigger->GetComponentInChildren<Engine::CutscenePlayer>(true);
        ASSERT_NE(cutscene, nullptr);
    }
    // The player steps out of the volume and back in.
    void WalkInAgain() {
        player.GetTransform().SetPosition({0, 0, -5});
        runtime.Frame();
        player.GetTransform().SetPosition({0, 0, 0});
        runtime.Frame();
    }
};

TEST_F(CutSceneTriggerTest, OnlyThePlayerStartsTheCutSceneWhichHoldsItsWalkUntilTheTimelineEnds) {
    Engine::GameObject& enemy = Walker(runtime, "Enemy", false);
    runtime.Frame();
    EXPECT_FALSE(cutscene->GetGameObject().ActiveSelf()) << "the cut scene waits, inactive";

    enemy.GetTransform().SetPosition({0, 0, 0});
    runtime.Frame();
    runtime.Frame();
    EXPECT_EQ(walk.starts, 0) << "an enemy in the volume starts nothing";
    EXPECT_FALSE(cutscene->GetGameObject().ActiveSelf());

    player.GetTransform().SetPosition({0, 0, 0});
    runtime.Frame();
    EXPECT_EQ(walk.starts, 1);
    EXPECT_EQ(walk.speed, 0.0f) << "the walk is held";
    EXPECT_TRUE(cutscene->IsPlaying()) << "activating the player's object started it";
    runtime.Frame();
    ASSERT_NE(runtime.GetSystem<Engine::CameraRig>().Live(), nullptr);
    EXPECT_EQ(runtime.GetSystem<Engine::CameraRig>().Live()->GetGameObject().Name(), "CutSceneCamera");

    const double started = runtime.Time();
    while (walk.ends == 0 && runtime.Time() < started + 5) runtime.Frame();
    EXPECT_EQ(walk.ends, 1) << "the timeline's end calls the relay";
    EXPECT_NEAR(runtime.Time() - started, cutscene->Duration(), 0.05);
    EXPECT_EQ(walk.speed, SpeedStandIn::CONFIGURED_SPEED) << "and the walk goes on";
    EXPECT_FALSE(cutscene->IsPlaying());

    EXPECT_FALSE(cutscene->GetGameObject().ActiveSelf()) << "a finished cut scene waits again, inactive";

    // No one-shot guard: walking in again raises the start again, and the cut scene plays again
    // from its beginning, so its end lets the walk go again.
    WalkInAgain();
    EXPECT_EQ(walk.starts, 2);
    EXPECT_TRUE(cutscene->IsPlaying());
    EXPECT_LT(cutscene->PlayTime(), 0.05f);
    const double again = runtime.Time();
    while (walk.ends < 2 && runtime.Time() < again + 5) runtime.Frame();
    EXPECT_EQ(walk.ends, 2) << "the second run ends the second stop";
    EXPECT_NEAR(runtime.Time() - again, cutscene->Duration(), 0.05);
    EXPECT_EQ(walk.speed, SpeedStandIn::CONFIGURED_SPEED);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(CutSceneTriggerTest, ATapDuringTheCutSceneSkipsToItsEndWhichLetsTheWalkGoAsUsual) {
    auto& touch = runtime.CreateGameObject("Touch").AddComponent<Services::Input::TouchInputHandler>();
    touch.SetReceiveUserControll(true);
    Engine::InputSystem& input = runtime.GetSystem<Engine::InputSystem>();
    runtime.Frame();
    auto tap = [&] {
        input.Report(Engine::FingerEvent::Down, 0, {300, 900});
        runtime.Frame();
        input.Report(Engine::FingerEvent::Up, 0, {300, 900});
        runtime.Frame();
    };

    player.GetTransform().SetPosition({0, 0, 0});
    runtime.Frame();
    ASSERT_TRUE(cutscene->IsPlaying());
    tap();
    EXPECT_TRUE(cutscene->IsPlaying()) << "a tap right at the start may have been meant for something else";
    for (int i = 0; i < 20; ++i) runtime.Frame();
    ASSERT_TRUE(cutscene->IsPlaying());
    EXPECT_EQ(walk.ends, 0);
    input.Report(Engine::FingerEvent::Down, 0, {300, 900});
    runtime.Frame();
    EXPECT_EQ(walk.ends, 1) << "the skip calls the end relay in the frame of the tap";
    EXPECT_EQ(walk.speed, SpeedStandIn::CONFIGURED_SPEED);
    EXPECT_FALSE(cutscene->IsPlaying());
    EXPECT_FALSE(cutscene->GetGameObject().ActiveSelf());
    EXPECT_EQ(runtime.GetSystem<Engine::CameraRig>().Live(), nullptr) << "the cut-scene camera is let go";
    input.Report(Engine::FingerEvent::Up, 0, {300, 900});
    for (int i = 0; i < 150; ++i) runtime.Frame();
    EXPECT_EQ(walk.ends, 1) << "the skipped timeline does not end a second time";

    // Walked into again, it plays whole again and can be skipped again.
    WalkInAgain();
    EXPECT_TRUE(cutscene->IsPlaying());
    for (int i = 0; i < 30; ++i) runtime.Frame();
    tap();
    EXPECT_EQ(walk.starts, 2);
    EXPECT_EQ(walk.ends, 2);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace Testing
