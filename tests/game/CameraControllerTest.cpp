// The level camera on a small fixture scene: going live at Init, the offset glides around a wrap
// (one pass at t = 1, none when already there, no movement at t = 0, a new glide replacing the one
// still running), and the death shake with its 300 ms wait, also when the controller goes first.

#include <gtest/gtest.h>

#include <memory>

#include "engine/async/RoutineScheduler.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/data/GameProcessConfig.h"
#include "game/events/Events.h"
#include "game/level/CameraController.h"
#include "game/player/PlayerController.h"

namespace Testing {
namespace {

using namespace Services::Events;
using Engine::Vector3;
using Gameplay::Level::CameraController;

// Stands in for the game's content folder, so the scene and the settings named "Slow", "Fast" and
// "Still" are looked up here.
const std::string FIXTURE = std::string(TAPEWISE_SOURCE_DIR) + "/tests/game/fixtures/camera";
// Both offsets repeat values held in the fixture: the scene's follow offset, which Init records,
// and the offset the settings ask for during a wrap. A change in the fixture has to be made here
// as well.
const Vector3 START_OFFSET{0, 6, -9};
const Vector3 WRAP_OFFSET{0, 3, -6};

// The fixture's camera scene, loaded and initialised with one of the fixture's settings.
struct CameraScene {
    // The runtime must come before the source, which is built from the runtime's content folders
    // and is destroyed first.
    Engine::Runtime runtime;
    Engine::ContentSceneSource source{runtime.Content()};
    std::shared_ptr<Services::Data::GameSettings::GameProcessConfig> config;
    CameraController* controller = nullptr;
    Engine::VirtualCamera* camera = nullptr;
    Engine::Transform* dieLook = nullptr;
    Engine::Transform* player = nullptr;
    // Routines alive before Init. Tests compare with this figure, so routines that don't belong to
    // the camera are not mistaken for a glide.
    int baseRoutines = 0;

    // Sets the content folder before anything loads, then runs one frame, because a requested
    // scene is only there to search once the frame has processed it. With init set to false the
    // test calls Init itself and can look at the controller before that.
    explicit CameraScene(const char* settings, bool init = true) {
        runtime.Content() = FIXTURE;
        EXPECT_TRUE(source.Attach(runtime.Scenes()));
        runtime.Scenes().LoadScene("Camera");
        runtime.Frame();
        // Gives null when the asset is missing and also when it is of another type.
        config = std::dynamic_pointer_cast<Services::Data::GameSettings::GameProcessConfig>(source.LoadAsset(settings));
        EXPECT_NE(config, nullptr) << settings;
        controller = runtime.FindFirstObjectOfType<CameraController>();
        auto* playerController = runtime.FindFirstObjectOfType<Gameplay::Level::Character::Player::PlayerController>();
        EXPECT_NE(controller, nullptr);
        EXPECT_NE(playerController, nullptr);
        camera = FindCamera("PlayerCamera");
        player = &playerController->GetTransform();
        dieLook = playerController->DieLookPoint();
        baseRoutines = Routines();
        if (init) controller->Init(config->CameraSettings(), playerController);
    }
    // Looks at root objects only, so a camera further down in the scene is not found and the
    // result is null.
    Engine::VirtualCamera* FindCamera(const char* name) {
        for (Engine::GameObject* object : runtime.Scenes().ActiveScene().RootObjects())
            if (object->Name() == name) return object->GetComponent<Engine::VirtualCamera>();
        return nullptr;
    }
    int Routines() { return runtime.GetSystem<Engine::RoutineScheduler>().LiveCount(); }
    // Frames until game time has advanced by at least seconds.
    void Run(float seconds) {
        // Stops at the first frame at or past the target, so it can overshoot by less than one
        // frame, and calls in a row add their overshoots.
        const double until = runtime.Time() + seconds;
        while (runtime.Time() < until) runtime.Frame();
    }
    // The blend fraction one frame's approach closes.
    float StepT() const { return std::min(1.0f, runtime.DeltaTime() * config->CameraSettings().OffsetChangeSpeed()); }
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST(CameraControllerTest, InitMakesThePlayerCameraLiveAndKeepsItsOffset) {
    CameraScene scene("Slow", false);
    ASSERT_NE(scene.camera, nullptr);
    {
        Engine::LogCapture log;
        // An event before Init must leave one warning and start nothing, since there are no
        // settings to glide with yet.
        EventBus<PlayerStartWrap>::RaiseRegistrationInfo({});
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "GameControl: CameraController got PlayerStartWrap before Init, ignored"), 1);
        EXPECT_EQ(scene.Routines(), scene.baseRoutines) << "nothing glides before Init";
    }
    // Differs from the fixture's offset and is set before Init, which proves that Init records the
    // camera's current offset. Init is given no player here and still has to raise the priority
    // and record the offset.
    scene.camera->SetFollowOffset({1, 5, -8});
    scene.controller->Init(scene.config->CameraSettings(), nullptr);
    EXPECT_EQ(scene.camera->Priority(), CameraController::MOVE_CAMERA_PRIORITY);
    EXPECT_EQ(scene.controller->StartCameraOffset(), Vector3(1, 5, -8));
    scene.runtime.Frame();
    // Both fixture cameras start at 10; the later-enabled overview would win a tie.
    EXPECT_EQ(scene.runtime.GetSystem<Engine::CameraRig>().Live(), scene.camera);
}

// One wrap start from a given offset: what the first pass writes and whether a glide is left running.
TEST(CameraControllerTest, TheOffsetApproachClosesItsShareOfTheGapEachFrame) {
    struct Case {
        const char* settings;
        Vector3 from;
        bool running;  // a glide is still running after the first pass
        const char* what;
    } cases[] = {
        {"Fast", START_OFFSET, false, "t = 1: the first pass lands exactly, the second ends"},
        {"Fast", WRAP_OFFSET + Vector3(0.0005f, 0, 0), false, "already within 0.001: nothing is written"},
        {"Still", START_OFFSET, true, "t = 0: nothing moves, the glide goes on"},
        {"Slow", START_OFFSET, true, "t = 0.1: a tenth of the gap per frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case, so no glide or offset carries over from the one before.
        CameraScene scene(c.settings);
        scene.camera->SetFollowOffset(c.from);
        // Read before the raise. No frame runs in between, so the first pass works with the same
        // frame time as this figure.
        const float t = scene.StepT();
        EventBus<PlayerStartWrap>::RaiseRegistrationInfo({});
        // Tells the cases apart by their starting offset alone: a new case that starts anywhere
        // else than START_OFFSET would be treated as already arrived.
        const bool alreadyThere = c.from != START_OFFSET;
        // For "Slow" the gap from (0, 6, -9) to (0, 3, -6) is (0, -3, 3), and a tenth of it gives
        // (0, 5.7, -8.7). The next frame closes a tenth of what is left, not of the whole gap, and
        // gives (0, 5.43, -8.43).
        const Vector3 first = alreadyThere ? c.from : c.from + (WRAP_OFFSET - c.from) * t;
        EXPECT_EQ(scene.camera->FollowOffset(), first) << "the first pass runs inside the raise";
        if (t >= 1 && !alreadyThere) {
            EXPECT_EQ(scene.camera->FollowOffset(), WRAP_OFFSET);
        }
        scene.runtime.Frame();
        // The fraction is computed again because it depends on the frame time, which may have
        // changed with the frame just run.
        const Vector3 second = alreadyThere || t >= 1 ? first : first + (WRAP_OFFSET - first) * scene.StepT();
        ExpectNear(scene.camera->FollowOffset(), second, 1e-6f, "after one frame");
        EXPECT_EQ(scene.Routines() > scene.baseRoutines, c.running);
        // A finished glide no longer touches the offset.
        if (!c.running) {
            // An offset far from both ends: a glide still alive would pull it toward the wrapping
            // offset in the next frame.
            scene.camera->SetFollowOffset({2, 2, 2});
            scene.runtime.Frame();
            EXPECT_EQ(scene.camera->FollowOffset(), Vector3(2, 2, 2));
        }
    }
}

TEST(CameraControllerTest, AWrapEndingMidGlideReplacesTheGlideAndArrivesAtTheStartOffset) {
    CameraScene scene("Slow");
    EventBus<PlayerStartWrap>::RaiseRegistrationInfo({});
    // With the pass inside the raise this makes four passes at a tenth each, which leaves 0.9^4,
    // about 0.66 of the gap, so the glide is clearly still under way when the wrap ends.
    for (int i = 0; i < 3; ++i) scene.runtime.Frame();
    EventBus<PlayerStopWrap>::RaiseRegistrationInfo({});
    // Two glides toward different offsets would hold the offset half-way and never end.
    for (int i = 0; i < 300 && scene.Routines() > scene.baseRoutines; ++i) scene.runtime.Frame();
    // The loop above is capped so that glides working against each other fail here and don't hang
    // the test. A single glide at a tenth per frame needs roughly 70 frames to come within 0.001.
    EXPECT_EQ(scene.Routines(), scene.baseRoutines) << "every glide ended";
    ExpectNear(scene.camera->FollowOffset(), START_OFFSET, 0.001f, "back at the start offset");

    // And the other way round: a wrap starting before the glide back arrived.
    EventBus<PlayerStopWrap>::RaiseRegistrationInfo({});
    EventBus<PlayerStartWrap>::RaiseRegistrationInfo({});
    for (int i = 0; i < 300 && scene.Routines() > scene.baseRoutines; ++i) scene.runtime.Frame();
    ExpectNear(scene.camera->FollowOffset(), WRAP_OFFSET, 0.001f, "at the wrapping offset");
}

TEST(CameraControllerTest, DeathShakesFor300MsThenLooksAtTheDeathPointWhateverWrapsDoMeanwhile) {
    CameraScene scene("Slow");
    ASSERT_NE(scene.dieLook, nullptr);
    EventBus<PlayerDieEvent>::RaiseRegistrationInfo({});
    EXPECT_EQ(scene.camera->AmplitudeGain(), 3.0f);
    EXPECT_EQ(scene.camera->FrequencyGain(), 1000.0f);
    // The checks fall at about 0.25 s and 0.35 s, on either side of the 0.3 s wait. The two runs
    // before the first check may overshoot by up to a frame each, which still stays below 0.3 s
    // while a frame is shorter than 25 ms.
    scene.Run(0.1f);
    // A wrap starting and ending during the wait replaces the glide, but it must neither end the
    // shake early nor cancel the change of the look-at target.
    EventBus<PlayerStartWrap>::RaiseRegistrationInfo({});
    EventBus<PlayerStopWrap>::RaiseRegistrationInfo({});
    scene.Run(0.15f);
    EXPECT_EQ(scene.camera->AmplitudeGain(), 3.0f) << "still shaking at 0.25 s";
    EXPECT_EQ(scene.camera->LookAt().Get(), scene.player);
    scene.Run(0.1f);
    EXPECT_EQ(scene.camera->AmplitudeGain(), 0.0f);
    EXPECT_EQ(scene.camera->FrequencyGain(), 0.0f);
    EXPECT_EQ(scene.camera->LookAt().Get(), scene.dieLook);
    EXPECT_EQ(scene.camera->Follow().Get(), scene.player) << "only the look-at target changes";
}

TEST(CameraControllerTest, AControllerDestroyedInTheDeathWaitLeavesTheCameraAndTheBusAlone) {
    // Counts taken before the scene exists, since the buses outlive it and may have other
    // listeners.
    const int dieListeners = EventBus<PlayerDieEvent>::ListenerCount();
    const int wrapListeners = EventBus<PlayerStartWrap>::ListenerCount();
    {
        CameraScene scene("Still");
        EXPECT_EQ(EventBus<PlayerDieEvent>::ListenerCount(), dieListeners + 1);
        // With "Still" the blend fraction is 0, so this glide can't finish by itself. If it is
        // gone later, the destruction ended it.
        EventBus<PlayerStartWrap>::RaiseRegistrationInfo({});  // a glide that never arrives
        EventBus<PlayerDieEvent>::RaiseRegistrationInfo({});
        scene.Run(0.1f);
        // Destroyed at about 0.1 s, with 0.2 s of the wait left; the next run goes well past its
        // end. The camera is a separate object and stays alive, so its gains and its look-at
        // target can still be read.
        Engine::Destroy(scene.controller->GetGameObject());
        scene.Run(0.5f);
        EXPECT_EQ(scene.camera->AmplitudeGain(), 3.0f) << "the shake is not stopped";
        EXPECT_EQ(scene.camera->LookAt().Get(), scene.player) << "the look-at target is not changed";
        EXPECT_EQ(scene.Routines(), scene.baseRoutines) << "the glide and the death wait are gone";
        EXPECT_EQ(EventBus<PlayerDieEvent>::ListenerCount(), dieListeners);
        EXPECT_EQ(EventBus<PlayerStartWrap>::ListenerCount(), wrapListeners);
        // A death raised now must find no listener of the destroyed controller, so no new wait
        // begins.
        EventBus<PlayerDieEvent>::RaiseRegistrationInfo({});
        EXPECT_EQ(scene.Routines(), scene.baseRoutines);
    }
}

TEST(CameraControllerTest, TheLevelCameraPrefabFollowsFromBehindAndAboveWithoutShake) {
    // Created before anything loads, so that errors from instantiating the prefab are counted.
    Engine::LogCapture log;
    Engine::Runtime runtime;
    // This test uses the game's real content and not the fixture, because it checks the prefab
    // that ships with the game.
    runtime.Content() = std::string(TAPEWISE_SOURCE_DIR) + "/content";
    Engine::ContentSceneSource content(runtime.Content());
    Engine::GameObject* rig = content.Instantiate("LevelCamera");
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    auto* camera = rig->GetComponentInChildren<Engine::VirtualCamera>();
    ASSERT_NE(camera, nullptr);
    // Above means a positive y and behind means a negative z. Only the signs are checked, so the
    // exact offset can be tuned without touching the test.
    EXPECT_GT(camera->FollowOffset().y, 0.0f);
    EXPECT_LT(camera->FollowOffset().z, 0.0f);
    EXPECT_EQ(camera->AmplitudeGain(), 0.0f);
    EXPECT_EQ(camera->FrequencyGain(), 0.0f);
    EXPECT_LT(camera->Priority(), CameraController::MOVE_CAMERA_PRIORITY) << "Init is what makes it live";
    ASSERT_NE(Engine::Camera::Main(), nullptr);
    EXPECT_EQ(Engine::Camera::Main()->GetGameObject().Name(), "Main Camera");
}

}  // namespace
}  // namespace Testing
