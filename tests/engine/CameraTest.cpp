/*
 * Checks the camera code from the outside: each test builds a small scene, calls Runtime::Frame()
 * a counted number of times and then compares the main camera's transform with the position worked
 * out by hand. Virtual cameras are never drawn from; the CameraRig system picks the live one by
 * priority and carries its pose, plus any blend, shake or punch, over to the camera tagged
 * MainCamera. Setters therefore show in the main camera only after the next frame. The frame
 * counts assume 60 frames per second, so 0.5 s is 30 frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/device/Screen.h"

namespace Engine::Testing {
namespace {

// Compares each axis on its own with non-fatal checks, so a failure reports all the axes that are
// off and the test goes on.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// A running engine with a main camera on a portrait screen.
struct CameraFixture : ::testing::Test {
    // Must stay the first member: the initializer of cameraObject calls into the runtime, and
    // members are initialized in the order they are declared.
    Runtime runtime;
    GameObject& cameraObject = runtime.CreateGameObject("Main Camera");
    Camera* camera = nullptr;

    CameraFixture() {
        // The pixel values in the ray test depend on this size; its centre, for instance, is {540,
        // 960}.
        runtime.GetSystem<ScreenSystem>().SetSize({1080, 1920});
        cameraObject.SetTag("MainCamera");
        camera = &cameraObject.AddComponent<Camera>();
    }

    // The returned reference belongs to the new object's component, so it ends with that object.
    // The order of calls matters to tests with equal priorities, because the camera enabled last
    // wins a tie.
    VirtualCamera& AddVirtualCamera(const char* name, int priority, Vector3 position = Vector3(0)) {
        GameObject& object = runtime.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        VirtualCamera& vcam = object.AddComponent<VirtualCamera>();
        vcam.SetPriority(priority);
        return vcam;
    }
    // Reads the real camera, not a virtual one, so the result includes blending, damping, shake
    // and punch as of the last frame.
    Vector3 MainPosition() const { return cameraObject.GetTransform().Position(); }
};

TEST_F(CameraFixture, ScreenPointsAndRaysAreInverses) {
    cameraObject.GetTransform().SetPosition({2, 5, -8});
    // Turning about all three axes keeps a swapped axis or a wrong sign from cancelling out, as it
    // could with an unrotated camera.
    cameraObject.GetTransform().SetRotation(Math::Euler({25, -40, 5}));
    const Transform& transform = cameraObject.GetTransform();

    const Ray centre = camera->ScreenPointToRay({540, 960});
    ExpectNear(centre.direction, transform.Forward(), 1e-5f, "the centre looks along forward");
    ExpectNear(centre.origin, transform.Position() + transform.Forward() * camera->NearClipPlane(), 1e-5f, "from the near plane");

    // Any point on a ray projects back to the pixel the ray came from, at its depth; the
    // renderer's matrices put it at the same place.
    const Matrix4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
    const Vector2 pixels[] = {{0, 0}, {1080, 1920}, {100, 1700}, {900, 300}, {540, 960}};
    for (const Vector2& pixel : pixels) {
        const Ray ray = camera->ScreenPointToRay(pixel);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // Distance 0 is the ray's origin on the near plane, the closest point that is tested.
        for (float distance : {0.0f, 3.0f, 40.0f}) {
            const Vector3 world = ray.GetPoint(distance);
            const Vector3 screen = camera->WorldToScreenPoint(world);
            EXPECT_NEAR(screen.x, pixel.x, 0.05f) << pixel.x << "," << pixel.y << " at " << distance;
            EXPECT_NEAR(screen.y, pixel.y, 0.05f) << pixel.x << "," << pixel.y << " at " << distance;
            // Depth runs along the camera's forward axis from its position, not along the ray. For
            // the centre pixel, distance 40 gives the near distance plus 40; for a corner pixel it
            // gives less, because the ray slants away.
            const float depth = glm::dot(world - transform.Position(), transform.Forward());
            EXPECT_NEAR(screen.z, depth, 1e-3f);
            const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
            // After the divide by w, -1 to 1 maps to 0 to 1080, so 0 lands on pixel 540. The y
            // line below has no flip: -1 is pixel row 0.
            EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * 1080, pixel.x, 0.05f);
            EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f * 1920, pixel.y, 0.05f);
        }
    }
    // Behind the camera reads as negative depth.
    EXPECT_LT(camera->WorldToScreenPoint(transform.Position() - transform.Forward() * 2.0f).z, 0.0f);
}

TEST_F(CameraFixture, MainIsTheFirstEnabledTaggedCameraAndNeverADeadOne) {
    EXPECT_EQ(Camera::Main(), camera);
    GameObject& untagged = runtime.CreateGameObject("Untagged Camera");
    untagged.AddComponent<Camera>();
    GameObject& second = runtime.CreateGameObject("Second Camera");
    second.SetTag("MainCamera");
    Camera& secondCamera = second.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera) << "the cached one still qualifies";

    // With the cached camera disabled the lookup has to search again, and it must pass over the
    // untagged camera, which was created before the second one.
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &secondCamera);
    camera->SetEnabled(true);
    second.SetActive(false);
    EXPECT_EQ(Camera::Main(), camera);

    // The frame that follows lets the destruction take effect. From here on the test leaves
    // cameraObject and camera alone, since both refer to the destroyed object.
    runtime.Destroy(cameraObject);
    runtime.Frame();
    EXPECT_EQ(Camera::Main(), nullptr) << "the other tagged camera's object is inactive";
    // An earlier null result must not stick: the lookup finds this camera as soon as its object is
    // active again.
    second.SetActive(true);
    EXPECT_EQ(Camera::Main(), &secondCamera);
}

// Moves the target and rewrites the follow offset in Update, as game code does.
struct TargetDriver : Component {
    // Added once per Update and not scaled by time, so it is a distance per frame.
    Vector3 step{0};
    VirtualCamera* vcam = nullptr;
    // Zero means "leave the offset alone", so this driver cannot set an offset of zero.
    Vector3 nextOffset{0};
    void Update() override {
        GetTransform().SetPosition(GetTransform().Position() + step);
        if (vcam && nextOffset != Vector3(0)) vcam->SetFollowOffset(nextOffset);
    }
};

TEST_F(CameraFixture, FollowOffsetKeepsTheCameraWithItsTargetInTheSameFrame) {
    GameObject& player = runtime.CreateGameObject("Player");
    TargetDriver& driver = player.AddComponent<TargetDriver>();
    driver.step = {0, 0, 0.5f};
    VirtualCamera& vcam = AddVirtualCamera("Follow Cam", 11);
    vcam.SetFollow(player.GetTransform());
    vcam.SetFollowOffset({0, 4, -6});
    vcam.SetLookAt(player.GetTransform());

    for (int frame = 1; frame <= 5; ++frame) {
        runtime.Frame();
        // Holds only if the rig runs after Update. With the player at z 2.5 the camera must be at
        // z -3.5; a rig that ran first would trail by one step of 0.5, far beyond the tolerance.
        ExpectNear(MainPosition(), player.GetTransform().Position() + Vector3(0, 4, -6), 1e-5f);
        // The view direction is the target minus the camera, which is the negated offset, so it
        // stays the same however far the player has moved.
        ExpectNear(cameraObject.GetTransform().Forward(), glm::normalize(Vector3(0, -4, 6)), 1e-5f, "looks at the target");
    }
    // Set between frames, so the offset is rewritten inside the next Update and must already count
    // in that same frame.
    driver.vcam = &vcam;
    driver.nextOffset = {0, 2, -3};
    runtime.Frame();
    ExpectNear(MainPosition(), player.GetTransform().Position() + Vector3(0, 2, -3), 1e-5f);
}

TEST_F(CameraFixture, PositionDampingLagsThenClosesTheGapInItsTime) {
    GameObject& player = runtime.CreateGameObject("Player");
    VirtualCamera& vcam = AddVirtualCamera("Follow Cam", 11);
    vcam.SetFollow(player.GetTransform());
    vcam.SetFollowOffset({0, 0, -5});
    vcam.SetPositionDamping(0.5f);
    runtime.Frame();
    ExpectNear(MainPosition(), {0, 0, -5}, 1e-5f, "the first frame snaps");

    player.GetTransform().SetPosition({10, 0, 0});
    runtime.Frame();
    EXPECT_GT(MainPosition().x, 0.0f);
    EXPECT_LT(MainPosition().x, 5.0f) << "lags behind";
    // Together with the frame above this makes 30 frames, the full 0.5 s. One percent of the gap
    // of 10 remains, hence 9.9.
    for (int i = 1; i < 30; ++i) runtime.Frame();
    EXPECT_NEAR(MainPosition().x, 9.9f, 0.01f) << "99% of the gap after the damping time";
}

TEST_F(CameraFixture, HigherPriorityGoesLiveWithABlendAndBlendTimeZeroCuts) {
    VirtualCamera& a = AddVirtualCamera("A", 10, {0, 0, 0});
    // Enabled later but with the lower priority, so it must not go live yet.
    VirtualCamera& b = AddVirtualCamera("B", 5, {10, 0, 0});
    CameraRig& rig = runtime.GetSystem<CameraRig>();
    runtime.Frame();
    EXPECT_EQ(rig.Live(), &a);
    ExpectNear(MainPosition(), {0, 0, 0}, 1e-6f, "the first live camera starts without a blend");

    b.SetPriority(20);
    runtime.Frame();
    EXPECT_EQ(rig.Live(), &b);
    EXPECT_TRUE(rig.IsBlending());
    ExpectNear(MainPosition(), {0, 0, 0}, 1e-6f, "the blend starts where the old camera is");
    // The switching frame had blend time 0, so these 15 frames bring it to 0.25 s of 0.5 s. The
    // one after passes the midpoint and the last 14 complete the 30.
    for (int i = 0; i < 15; ++i) runtime.Frame();
    EXPECT_NEAR(MainPosition().x, 5.0f, 1e-3f) << "halfway through the time, halfway there (ease in-out)";
    runtime.Frame();
    EXPECT_GT(MainPosition().x, 5.0f);
    for (int i = 0; i < 14; ++i) runtime.Frame();
    EXPECT_FALSE(rig.IsBlending()) << "done after 0.5 s";
    ExpectNear(MainPosition(), {10, 0, 0}, 1e-5f);

    // The blend time is taken from the camera coming in, so only the switch to this one is a cut.
    a.SetBlendInTime(0);
    a.SetPriority(30);
    runtime.Frame();
    EXPECT_EQ(rig.Live(), &a);
    EXPECT_FALSE(rig.IsBlending());
    ExpectNear(MainPosition(), {0, 0, 0}, 1e-6f, "blend time 0 cuts");
}

TEST_F(CameraFixture, TiesGoToTheCameraEnabledLastAndALiveCameraDisabledHandsBack) {
    VirtualCamera& a = AddVirtualCamera("A", 10, {0, 0, 0});
    VirtualCamera& b = AddVirtualCamera("B", 10, {10, 0, 0});
    CameraRig& rig = runtime.GetSystem<CameraRig>();
    // Without blends the main camera's position shows directly which camera is live.
    rig.SetDefaultBlendTime(0);
    runtime.Frame();
    EXPECT_EQ(rig.Live(), &b);
    // Turning it off and on again makes it the one enabled last, which reverses the tie without
    // touching the priorities.
    a.SetEnabled(false);
    a.SetEnabled(true);
    runtime.Frame();
    EXPECT_EQ(rig.Live(), &a);
    runtime.Destroy(a.GetGameObject());
    // Two frames are allowed for the handover; whether b is live after the first is not checked.
    runtime.Frame();
    runtime.Frame();
    EXPECT_EQ(rig.Live(), &b);
    ExpectNear(MainPosition(), {10, 0, 0}, 1e-6f);
}

// The main camera's positions over a number of frames with the given noise gains.
std::vector<Vector3> ShakePath(float amplitude, float frequency, int frames) {
    // A fresh runtime with a fixed seed for each call, so two calls with the same gains can be
    // compared value by value.
    Runtime runtime(RuntimeSettings{.seed = 7});
    GameObject& main = runtime.CreateGameObject("Main Camera");
    main.SetTag("MainCamera");
    main.AddComponent<Camera>();
    GameObject& object = runtime.CreateGameObject("Shaky Cam");
    object.GetTransform().SetPosition({1, 2, 3});
    VirtualCamera& vcam = object.AddComponent<VirtualCamera>();
    vcam.SetAmplitudeGain(amplitude);
    vcam.SetFrequencyGain(frequency);
    std::vector<Vector3> path;
    for (int i = 0; i < frames; ++i) {
        runtime.Frame();
        path.push_back(main.GetTransform().Position());
        EXPECT_EQ(object.GetTransform().Position(), Vector3(1, 2, 3)) << "the shake never moves the virtual camera itself";
        // The quaternion is the identity, w first, so this is the whole turn away from the
        // unrotated virtual camera.
        const float turned = Math::Angle(main.GetTransform().Rotation(), Quaternion(1, 0, 0, 0));
        // Three axes that each reach the limit combine to at most about the square root of 3 times
        // it. The small margin absorbs rounding and keeps the check usable at amplitude 0.
        EXPECT_LE(turned, std::sqrt(3.0f) * amplitude * NOISE_ROTATION_AMPLITUDE + 1e-3f);
    }
    return path;
}

TEST_F(CameraFixture, APunchKicksTheMainCameraAlongItsViewAndBringsItBackExactly) {
    VirtualCamera& vcam = AddVirtualCamera("Follow", 10, {0, 2, -6});
    // Lets the virtual camera go live first, so that rest is the settled position and the only
    // later movement is the punch.
    runtime.Frame();
    const Vector3 rest = MainPosition();
    const Vector3 forward = cameraObject.GetTransform().Forward();
    CameraRig& rig = runtime.GetSystem<CameraRig>();
    // The offset is in the camera's own axes, where positive z is forward.
    rig.Punch({0, 0, 0.6f}, 0.2f);  // 12 frames
    float farthest = 0;
    for (int frame = 0; frame < 12; ++frame) {
        runtime.Frame();
        const Vector3 moved = MainPosition() - rest;
        // The cross product with a unit vector has the length of the sideways part, so zero means
        // the movement lies on the view axis.
        EXPECT_NEAR(glm::length(glm::cross(moved, forward)), 0.0f, 1e-4f) << "along the view, frame " << frame;
        farthest = std::max(farthest, glm::dot(moved, forward));
    }
    // The tolerance is wide because the peak may fall between two frames.
    EXPECT_NEAR(farthest, 0.6f, 0.05f);
    EXPECT_FALSE(rig.IsPunching());
    ExpectNear(MainPosition(), rest, 1e-5f, "back where the rig puts it");
    EXPECT_EQ(vcam.StatePosition(), rest) << "the virtual camera never moved";
}

TEST(CameraNoiseTest, GainsZeroStayStillAndAShakeStaysInItsBoundsTheSameInEveryRun) {
    for (const Vector3& p : ShakePath(0, 3, 60)) EXPECT_EQ(p, Vector3(1, 2, 3));
    for (const Vector3& p : ShakePath(0, 0, 60)) EXPECT_EQ(p, Vector3(1, 2, 3));

    const float amplitude = 2.0f;
    const std::vector<Vector3> path = ShakePath(amplitude, 1.5f, 300);
    float largest = 0;
    int moves = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const Vector3 offset = path[i] - Vector3(1, 2, 3);
        for (int axis = 0; axis < 3; ++axis) {
            // The limit holds for each axis separately, not for the length of the offset.
            EXPECT_LE(std::abs(offset[axis]), amplitude * NOISE_POSITION_AMPLITUDE + 1e-5f);
            largest = std::max(largest, std::abs(offset[axis]));
        }
        if (i > 0 && path[i] != path[i - 1]) ++moves;
        if (i > 0) {
            EXPECT_LT(glm::length(path[i] - path[i - 1]), 0.1f * amplitude * NOISE_POSITION_AMPLITUDE) << "smooth, not jittery";
        }
    }
    // Guards against noise that meets the upper limits simply by hardly moving.
    EXPECT_GT(largest, 0.3f * amplitude * NOISE_POSITION_AMPLITUDE) << "it does shake";
    EXPECT_EQ(moves, int(path.size()) - 1);
    EXPECT_EQ(ShakePath(amplitude, 1.5f, 300), path) << "seeded and driven by game time";

    // A frequency gain of 0 freezes the profile where it is: no motion.
    CameraNoise noise(3);
    // Moves the profile off its starting point, so the held offset is taken in mid-shake.
    noise.Advance(1.0f, 1.0f);
    const Vector3 held = noise.PositionOffset(1.0f);
    noise.Advance(1.0f, 0.0f);
    EXPECT_EQ(noise.PositionOffset(1.0f), held);
}

struct RigTrace : ICameraRigObserver {
    std::vector<LiveCameraReport> reports;
    // Stores a copy, so the reports can be compared after later frames.
    void OnLiveCameraChanged(const LiveCameraReport& report) override { reports.push_back(report); }
};

TEST_F(CameraFixture, ObserverHearsOfEveryChangeOfTheLiveCameraAndNothingElse) {
    GameObject& player = runtime.CreateGameObject("Player");
    VirtualCamera& follow = AddVirtualCamera("Follow Cam", 11);
    follow.SetFollow(player.GetTransform());
    follow.SetFollowOffset({0, 3, -5});
    RigTrace trace;
    runtime.GetSystem<CameraRig>().SetObserver(&trace);
    runtime.Frame();
    runtime.Frame();
    ASSERT_EQ(trace.reports.size(), 1u);
    // The fields are the camera's name, priority, follow offset, amplitude gain, frequency gain
    // and the name of the look-at target, empty when there is none.
    EXPECT_EQ(trace.reports[0], (LiveCameraReport{"Follow Cam", 11, {0, 3, -5}, 0, 0, ""}));

    player.GetTransform().SetPosition({4, 0, 0});  // the camera moves; nothing reported changes
    runtime.Frame();
    // Two setters before one frame give a single report, because changes are noticed per frame and
    // not per call.
    follow.SetAmplitudeGain(1.5f);
    follow.SetFrequencyGain(2);
    runtime.Frame();
    follow.SetLookAt(player.GetTransform());
    runtime.Frame();
    AddVirtualCamera("Overview", 50);
    runtime.Frame();
    ASSERT_EQ(trace.reports.size(), 4u);
    EXPECT_EQ(trace.reports[1], (LiveCameraReport{"Follow Cam", 11, {0, 3, -5}, 1.5f, 2, ""}));
    EXPECT_EQ(trace.reports[2], (LiveCameraReport{"Follow Cam", 11, {0, 3, -5}, 1.5f, 2, "Player"}));
    EXPECT_EQ(trace.reports[3].camera, "Overview");

    // Also needed for lifetime: trace ends with the test body, while the fixture's runtime lives
    // on after it.
    runtime.GetSystem<CameraRig>().SetObserver(nullptr);
    // Would make Follow Cam live again over priority 50, a change that would be reported if the
    // observer were still set.
    follow.SetPriority(99);
    runtime.Frame();
    EXPECT_EQ(trace.reports.size(), 4u);
}

}  // namespace
}  // namespace Engine::Testing
