/*
 * Plays cut scenes frame by frame in a real Runtime and checks which camera is live, what is shown
 * or moved, and in which frame the end is announced. Activating a CutscenePlayer's object starts
 * its timeline; frames then advance it by 1/60 s each, clips raise a virtual camera, show objects
 * or move transforms, and the end calls the bound handlers. Timelines come from code, from JSON
 * files or from a scene file, and the last test combines the latter two. Broken timelines are also
 * fed in, to check the messages and what remains playable.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/CutscenePlayer.h"
#include "engine/camera/TimelineLibrary.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine::Testing {

// The scene-bound end handler of the cut scenes below: counts calls and keeps their frames.
class CutsceneEndCounter : public Component {
public:
    // Holds one frame number per call, so a single comparison shows both how often the end came
    // and exactly when.
    std::vector<uint64_t> frames;
    void Ended() { frames.push_back(Runtime::Get().FrameCount()); }
    static void Describe(TypeBuilder<CutsceneEndCounter>& type) { type.Method("Ended", &CutsceneEndCounter::Ended); }
};

}  // namespace Engine::Testing

// Registration lets MethodBinding::Bind and the scene JSON below find the class by its short name,
// "CutsceneEndCounter".
TAPEWISE_REGISTER_COMPONENT(Engine::Testing::CutsceneEndCounter);

namespace Engine::Testing {
namespace {

// A level with its follow camera live, a cut-scene camera, a prop the cut scene shows, and an
// inactive cut-scene player bound to an end handler.
struct CutsceneFixture : ::testing::Test {
    // Must stay first: the members below are initialised in order and create their objects in it,
    // some through AddVirtualCamera, which uses nothing but runtime.
    Runtime runtime;
    GameObject& mainCamera = runtime.CreateGameObject("Main Camera");
    // Priority 11 against the cut camera's 0 keeps this one live at rest. During a camera clip the
    // cut camera must be lifted above 11, and it has to drop back afterwards.
    VirtualCamera& follow = AddVirtualCamera("Follow Cam", 11, {0, 5, -5});
    VirtualCamera& cutCam = AddVirtualCamera("Cut Cam", 0, {20, 2, 0});
    GameObject& prop = runtime.CreateGameObject("Confetti");
    GameObject& handler = runtime.CreateGameObject("Level");
    CutsceneEndCounter& ends = handler.AddComponent<CutsceneEndCounter>();
    GameObject& cutscene = runtime.CreateGameObject("Cutscene");
    CutscenePlayer* player = nullptr;

    CutsceneFixture() {
        mainCamera.SetTag("MainCamera");
        mainCamera.AddComponent<Camera>();
        // With no blend the main camera sits exactly on the new live camera in the same frame, so
        // tests can compare positions for equality.
        runtime.GetSystem<CameraRig>().SetDefaultBlendTime(0);
        prop.SetActive(false);
        // Switched off before the player is added, so adding the component does not start a cut
        // scene.
        cutscene.SetActive(false);
        player = &cutscene.AddComponent<CutscenePlayer>();
        std::string whyNot;
        // The class and method are looked up by text, just as in content. On failure whyNot holds
        // the reason, and the check below prints it.
        MethodBinding binding = MethodBinding::Bind(handler, "CutsceneEndCounter", "Ended", &whyNot);
        EXPECT_TRUE(binding.IsBound()) << whyNot;
        player->AddEndBinding(binding);
    }
    VirtualCamera& AddVirtualCamera(const char* name, int priority, Vector3 position) {
        GameObject& object = runtime.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        VirtualCamera& vcam = object.AddComponent<VirtualCamera>();
        vcam.SetPriority(priority);
        return vcam;
    }
    VirtualCamera* Live() { return runtime.GetSystem<CameraRig>().Live(); }
};

// Checks the timing to the frame, then stopping halfway, then a full replay. The length is 1 s,
// the camera clip covers 0 to 0.5 s and the prop 0.25 to 0.75 s, so the three finish at different
// frames and cannot be mistaken for each other.
TEST_F(CutsceneFixture, ActivationPlaysTheTimelineForItsLengthAndCallsTheEndOnceInTheRightFrame) {
    Timeline& timeline = player->OwnTimeline();
    timeline.length = 1.0f;
    timeline.camera.push_back({Ref<VirtualCamera>(cutCam), 0.0f, 0.5f});
    timeline.activation.push_back({Ref<GameObject>(prop), 0.25f, 0.75f});
    int listenerCalls = 0;
    player->AddEndedListener([&] { ++listenerCalls; });

    runtime.Frame();
    EXPECT_EQ(Live(), &follow);
    EXPECT_FALSE(player->IsPlaying()) << "an inactive player waits";

    cutscene.SetActive(true);  // as the trigger does, during a frame's physics step
    // Read after activation and before the next frame, so the k-th frame that follows has the
    // number startFrame + k.
    const uint64_t startFrame = runtime.FrameCount();
    EXPECT_TRUE(player->IsPlaying());
    // 60 frames of 1/60 s: camera clip until frame 30, prop from 15 to 45, end in frame 60.
    for (uint64_t k = 1; k <= 70; ++k) {
        runtime.Frame();
        // A clip includes its start and excludes its end. Frame 30 is at 30/60 = 0.5 s, where the
        // camera clip is already over; frame 15 is at 0.25 s, where the prop is already shown.
        EXPECT_EQ(Live(), k < 30 ? &cutCam : &follow) << "frame +" << k;
        EXPECT_EQ(prop.ActiveSelf(), k >= 15 && k < 45) << "frame +" << k;
        if (k < 30) {
            EXPECT_EQ(mainCamera.GetTransform().Position(), Vector3(20, 2, 0));
        }
    }
    // The loop ran ten frames past the end, so a list with exactly one entry also shows that the
    // end is not repeated while the object stays active.
    ASSERT_EQ(ends.frames, std::vector<uint64_t>{startFrame + 60});
    EXPECT_EQ(listenerCalls, 1);
    EXPECT_FALSE(player->IsPlaying());
    // A boost left behind would keep the cut camera above the follow camera in later play.
    EXPECT_EQ(cutCam.PriorityBoost(), 0);

    // Activated again, it plays again; deactivated mid-play, it stops without an end.
    cutscene.SetActive(false);
    // Playing starts on activation, so the object is switched off and on again to restart it.
    cutscene.SetActive(true);
    // Ten frames are about 0.17 s, well inside the camera clip, so the stop that follows happens
    // while the boost is applied.
    for (int k = 0; k < 10; ++k) runtime.Frame();
    EXPECT_EQ(Live(), &cutCam);
    cutscene.SetActive(false);
    runtime.Frame();
    EXPECT_EQ(Live(), &follow) << "the boost goes with the stop";
    // Long enough to pass frame 60, where the end would have come had the stopped timeline kept
    // running.
    for (int k = 0; k < 70; ++k) runtime.Frame();
    EXPECT_EQ(ends.frames.size(), 1u);
    EXPECT_EQ(listenerCalls, 1);

    cutscene.SetActive(true);
    // The replay must begin at time zero. If it resumed after the ten frames already played, the
    // end would come at secondStart + 50 and not + 60.
    const uint64_t secondStart = runtime.FrameCount();
    for (int k = 0; k < 70; ++k) runtime.Frame();
    EXPECT_EQ(ends.frames, (std::vector<uint64_t>{startFrame + 60, secondStart + 60}));
}

TEST(TimelineTest, TransformClipsFollowTheirKeysLinearOrSmoothAndLetGoAfterTheLast) {
    // Keys at 0, 2 and 3 s: first a move to x = 10 with a 90 degree turn, then a rise to y = 4
    // with no turn. The uneven spacing catches code that mixes up a key's index and its time.
    TransformClip clip;
    clip.keys = {{0.0f, {0, 0, 0}, Quaternion(1, 0, 0, 0)}, {2.0f, {10, 0, 0}, Math::Euler({0, 90, 0})}, {3.0f, {10, 4, 0}, Math::Euler({0, 90, 0})}};
    struct Case {
        TimelineInterpolation interpolation;
        float time;
        Vector3 position;
        float yaw;
    };
    // Times outside the keys hold the nearest one: -1 gives the first key, 9 the last. Smooth
    // eases with 3u² - 2u³. At 0.5 s between keys 0 and 2, u = 0.25, which gives 0.1875 - 0.03125
    // = 0.15625, hence x = 1.5625 and yaw = 14.0625. At the midpoint u = 0.5 gives 0.5, the same
    // as Linear.
    const Case cases[] = {
        {TimelineInterpolation::Linear, -1.0f, {0, 0, 0}, 0},    {TimelineInterpolation::Linear, 1.0f, {5, 0, 0}, 45},
        {TimelineInterpolation::Linear, 2.5f, {10, 2, 0}, 90},   {TimelineInterpolation::Linear, 9.0f, {10, 4, 0}, 90},
        {TimelineInterpolation::Smooth, 0.5f, {1.5625f, 0, 0}, 14.0625f}, {TimelineInterpolation::Smooth, 1.0f, {5, 0, 0}, 45},
        {TimelineInterpolation::Smooth, 2.0f, {10, 0, 0}, 90},
    };
    for (const Case& c : cases) {
        clip.interpolation = c.interpolation;
        Vector3 position;
        Quaternion rotation;
        // Sampling alone clamps to the ends. Leaving the target untouched before the first key and
        // after the last is the playback's job, tested separately below.
        SampleTransformClip(clip, c.time, position, rotation);
        EXPECT_NEAR(glm::length(position - c.position), 0.0f, 1e-4f) << int(c.interpolation) << " at " << c.time;
        EXPECT_NEAR(Math::Angle(rotation, Math::Euler({0, c.yaw, 0})), 0.0f, 0.05f) << int(c.interpolation) << " at " << c.time;
    }

    Runtime runtime;
    GameObject& boss = runtime.CreateGameObject("Boss");
    boss.GetTransform().SetPosition({0, 0, 9});
    Timeline timeline;
    clip.interpolation = TimelineInterpolation::Linear;
    // Moves the first key from 0 to 1 s, which creates a stretch before the clip where the boss
    // must keep its own position.
    clip.keys[0].time = 1.0f;
    clip.target = Ref<Transform>(boss.GetTransform());
    // Stores a copy of the clip, so its keys, interpolation and target have to be set before this
    // line.
    timeline.transform.push_back(clip);
    TimelinePlayback playback;
    playback.Begin(timeline);
    playback.Evaluate(0.5f);
    EXPECT_EQ(boss.GetTransform().Position(), Vector3(0, 0, 9)) << "untouched before the first key";
    // Jumps from 0.5 s straight past the last key at 3 s. The final pose must still be applied
    // once, or a long frame could leave the object short of its goal.
    playback.Evaluate(3.5f);
    EXPECT_EQ(boss.GetTransform().Position(), Vector3(10, 4, 0));
    // Moves the object by hand after the clip is done. If playback kept writing the last key, the
    // next Evaluate would pull it back to (10, 4, 0).
    boss.GetTransform().SetPosition({1, 1, 1});
    playback.Evaluate(4.0f);
    EXPECT_EQ(boss.GetTransform().Position(), Vector3(1, 1, 1)) << "after the last key the object is free again";
}

TEST(TimelineTest, BadTimelinesAreReportedWithFileAndNameAndTheRestStillPlays) {
    Runtime runtime;
    GameObject& camera = runtime.CreateGameObject("Cut Cam");
    camera.AddComponent<VirtualCamera>();
    // Inactive and without a VirtualCamera. It must be found by name even though it is switched
    // off, and be refused when a camera clip names it.
    runtime.CreateGameObject("Prop").SetActive(false);
    TimelineLibrary& library = runtime.GetSystem<TimelineLibrary>();

    struct Case {
        const char* text;
        const char* message;  // the error expected, after "timelines/Bad.json: "
        // Clips of all three kinds that remain after loading and validation. Where a row pairs a
        // bad clip with GOOD, 1 means that just the bad one was dropped.
        size_t clipsLeft;
        // What Validate must return. Where the text cannot be loaded at all, the row must say
        // false.
        bool playable;
    };
    // Replaces the word GOOD in the rows below. It is a valid clip that should survive whatever is
    // wrong beside it.
    const std::string good = R"({"camera": "Cut Cam", "start": 0, "end": 1})";
    // A problem costs as little as possible. A misspelt key is reported, yet the timeline stays
    // playable with no clips because its length is 1; a negative length is reported while the good
    // clip remains. With nothing valid left, the row expects false. 1e39 is a valid JSON number
    // but exceeds the largest 32-bit float, about 3.4e38, so it has to be caught before
    // conversion.
    const Case cases[] = {
        {"{ not json", "not JSON", 0, false},
        {"[1, 2]", "expected a timeline {...}, got [1,2]", 0, false},
        {"{}", "the timeline is empty: no clips and no length", 0, false},
        {R"({"lenght": 2, "length": 1})", "unknown key 'lenght' (known: length, camera, activation, transform)", 0, true},
        {R"({"camera": [{"camera": "Nobody", "start": 0, "end": 1}, GOOD]})", "camera clip 0: no object named 'Nobody' in the loaded scenes", 1, true},
        {R"({"camera": [{"camera": "Prop", "start": 0, "end": 1}, GOOD]})", "camera clip 0: object 'Prop' has no Engine::VirtualCamera", 1, true},
        {R"({"activation": [{"target": "Ghost", "start": 0, "end": 1}], "camera": [GOOD]})", "activation clip 0: no object named 'Ghost'", 1, true},
        {R"({"camera": [{"camera": "Cut Cam", "start": -1, "end": 1}, GOOD]})", "camera clip 0: starts at -1 s, before the timeline starts", 1, true},
        {R"({"activation": [{"target": "Prop", "start": 2, "end": 1}]})", "activation clip 0: ends at 1 s, before it starts at 2 s", 0, false},
        {R"({"camera": [{"camera": "Cut Cam", "start": "soon", "end": 1}, GOOD]})", "field camera[0].start: expected a number, got \"soon\"", 1, true},
        {R"({"camera": [{"camera": "", "start": 0, "end": 1}, GOOD]})", "field camera[0].camera: expected the name of an object", 1, true},
        {R"({"camera": [{"start": 0, "end": 1, "boost": 1.5}, GOOD]})", "field camera[0]: missing key 'camera'", 1, true},
        {R"({"camera": [{"camera": "Cut Cam", "start": 0, "end": 1, "boost": 1.5}, GOOD]})", "field camera[0].boost: expected an integer, got 1.5", 1, true},
        {R"({"activation": {"target": "Prop"}, "camera": [GOOD]})", "field activation: expected a list [...], got {\"target\":\"Prop\"}", 1, true},
        {R"({"length": -3, "camera": [GOOD]})", "field length: -3 s is negative", 1, true},
        {R"({"transform": [{"target": "Prop", "keys": []}], "camera": [GOOD]})", "transform clip 0: has no keys", 1, true},
        {R"({"transform": [{"target": "Prop", "keys": [{"time": 2}, {"time": 1}]}]})", "transform clip 0: key 1 (1 s) comes before key 0 (2 s)", 0, false},
        {R"({"transform": [{"target": "Prop", "interpolation": "Bouncy", "keys": [{"time": 0}]}]})", "field transform[0].interpolation: expected \"Linear\" or \"Smooth\", got \"Bouncy\"", 0, false},
        {R"({"transform": [{"target": "Prop", "keys": [{"time": 0, "position": [0, 1e39, 0]}]}]})", "field transform[0].keys[0].position: a number beyond the range of a 32-bit float", 0, false},
        {R"({"transform": [{"target": "Prop", "keys": [{"time": 0, "rotation": 90}]}]})", "field transform[0].keys[0].rotation: expected [x, y, z], got 90", 0, false},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        // Replaces the first GOOD, four characters long, which is enough since no row uses it
        // twice. Rows without it pass through unchanged.
        if (const size_t at = text.find("GOOD"); at != std::string::npos) text.replace(at, 4, good);
        LogCapture log;
        Timeline timeline;
        if (library.LoadText(text, "timelines/Bad.json", timeline)) {
            // Comes before the clip count on purpose of the check: the count is meant to show what
            // remains after both steps.
            EXPECT_EQ(timeline.Validate("timelines/Bad.json"), c.playable) << c.text;
            EXPECT_EQ(timeline.camera.size() + timeline.activation.size() + timeline.transform.size(), c.clipsLeft) << c.text;
        } else {
            EXPECT_FALSE(c.playable) << c.text;
        }
        // Checked after both steps, so it does not matter which of them logged the message, only
        // that it appears once and begins with the file's path.
        EXPECT_EQ(log.Count(LogLevel::Error, std::string("timelines/Bad.json: ") + c.message), 1) << c.text << "\n"
            << (log.Entries().empty() ? "(no log)" : log.Entries()[0].text);
    }
}

TEST_F(CutsceneFixture, TimelineFilesPlayAndAPlayerWithNothingToPlayStillEnds) {
    const std::string folder = ::testing::TempDir() + "cutscene_content";
    // mkdir makes one level per call, so the folder comes before its subfolder. Failure because it
    // already exists is harmless and ignored.
    mkdir(folder.c_str(), 0755);
    mkdir((folder + "/timelines").c_str(), 0755);
    std::FILE* file = std::fopen((folder + "/timelines/Intro.json").c_str(), "wb");
    ASSERT_TRUE(file);
    std::fputs(R"({"length": 0.5, "camera": [{"camera": "Cut Cam", "start": 0, "end": 0.25}],
                  "activation": [{"target": "Confetti", "start": 0, "end": 0.5}]})",
               file);
    // Closing writes out the buffered text. It has to happen before the player is activated and
    // reads the file.
    std::fclose(file);
    runtime.Content() = folder;

    // Only the bare name is given; it stands for timelines/Intro.json in the content folder, as
    // the paths in the error check below show.
    player->SetTimelineFile("Intro");
    runtime.Frame();
    cutscene.SetActive(true);
    // No frame has run since activation, so a clip that starts at 0 must take effect inside
    // SetActive itself. The live camera is checked only after a frame.
    EXPECT_TRUE(prop.ActiveSelf());
    runtime.Frame();
    EXPECT_EQ(Live(), &cutCam);
    // With the frame above this makes 31, one more than the 30 that 0.5 s needs. The camera clip
    // ended earlier, at 0.25 s, and the prop was hidden again at the end.
    for (int k = 0; k < 30; ++k) runtime.Frame();
    EXPECT_EQ(Live(), &follow);
    EXPECT_FALSE(prop.ActiveSelf());
    EXPECT_EQ(ends.frames.size(), 1u);

    LogCapture log;
    player->SetTimelineFile("Missing");
    cutscene.SetActive(false);
    // Activation with a missing file logs two errors: one for the file that cannot be read and one
    // from the player, which names its object and says that the timeline is empty.
    cutscene.SetActive(true);
    const uint64_t start = runtime.FrameCount();
    EXPECT_EQ(log.Count(LogLevel::Error, folder + "/timelines/Missing.json: cannot read the file (open " + folder +
                                             "/timelines/Missing.json: No such file or directory)"),
              1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Cutscene (Engine::CutscenePlayer) with timeline 'Missing': the timeline is empty"), 1);
    runtime.Frame();
    // The end comes in the next frame and not inside SetActive, so handlers are called from a
    // frame here just as they are for a real timeline.
    EXPECT_EQ(ends.frames.back(), start + 1) << "nothing to play ends at once, so no one waits forever";
}


void WriteFile(const std::string& path, const std::string& text) {
    // Makes each parent folder in turn, skipping a leading slash, since fopen does not create
    // folders. Errors from mkdir are ignored because most often the folder is simply there
    // already.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    // Writes up to the first zero byte, which is fine for JSON text but not for binary data.
    std::fputs(text.c_str(), file);
    std::fclose(file);
}

TEST(CutsceneContentTest, ASceneFileSetsUpTheRigAndACutSceneWithItsOwnClipsAndAFile) {
    const std::string folder = ::testing::TempDir() + "tapewise_cutscene_scene";
    WriteFile(folder + "/build.json", R"({"scenes": ["Level"]})");
    // Clips in a timeline file find their targets by object name, here "Confetti", while those
    // inside the scene file below use "#id" references.
    WriteFile(folder + "/timelines/Boss.json", R"({"length": 1, "activation": [{"target": "Confetti", "start": 0.5, "end": 1}]})");
    // The cut scene has two sources at once: its own 0.5 s timeline, which shows the cut camera
    // and moves the player from z = 4 to z = 8, and the 1 s file "Boss". Damping, noise gains and
    // blend times are zero, so camera positions can be compared exactly.
    WriteFile(folder + "/scenes/Level.json", R"({"objects": [
      {"id": "main", "name": "Main Camera", "tag": "MainCamera",
       "components": [{"type": "Camera", "fields": {"_fieldOfView": 50, "_nearClipPlane": 0.5, "_farClipPlane": 200}}]},
      {"id": "player", "name": "Player", "transform": {"position": [0, 0, 4]}},
      {"id": "follow", "name": "Follow Cam", "components": [{"type": "VirtualCamera", "fields": {
         "_priority": 11, "_follow": "#player", "_followOffset": [0, 3, -5], "_lookAt": "#player",
         "_positionDamping": 0, "_aimDamping": 0, "_amplitudeGain": 0, "_frequencyGain": 0, "_noiseSeed": 4, "_blendInTime": 0}}]},
      {"id": "cut", "name": "Cut Cam", "transform": {"position": [9, 1, 0]},
       "components": [{"type": "VirtualCamera", "fields": {"_priority": 1, "_blendInTime": 0}}]},
      {"id": "confetti", "name": "Confetti", "active": false},
      {"id": "level", "name": "Level", "components": [{"type": "CutsceneEndCounter"}]},
      {"id": "cutscene", "name": "Cutscene", "active": false, "components": [{"type": "CutscenePlayer", "fields": {
         "_timeline": {"length": 0.5,
                       "camera": [{"camera": "#cut", "start": 0, "end": 0.5}],
                       "transform": [{"target": "#player", "interpolation": "Smooth",
                                      "keys": [{"time": 0, "position": [0, 0, 4]}, {"time": 0.5, "position": [0, 0, 8]}],
                                      "animateRotation": false}]},
         "_timelineFile": "Boss",
         "_onEnded": ["#level:CutsceneEndCounter.Ended"]}}]}
    ]})");
    // Started before the runtime exists, so the checks for zero errors cover attaching, loading
    // and the whole playback.
    LogCapture log;
    Runtime runtime;
    runtime.Content() = folder;
    ContentSceneSource source(runtime.Content());
    ASSERT_TRUE(source.Attach(runtime.Scenes()));
    runtime.Scenes().LoadScene("Level");
    runtime.Frame();
    ASSERT_EQ(log.Count(LogLevel::Error), 0) << log.Entries()[0].text;

    Camera* main = Camera::Main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->FieldOfView(), 50.0f);
    // The player's (0, 0, 4) plus the follow offset (0, 3, -5).
    EXPECT_EQ(main->GetTransform().Position(), Vector3(0, 3, -1));
    CameraRig& rig = runtime.GetSystem<CameraRig>();
    EXPECT_EQ(rig.Live()->GetGameObject().Name(), "Follow Cam");

    GameObject* cutscene = nullptr;
    runtime.Scenes().ActiveScene().ForEachObject([&](GameObject& o) {
        if (o.Name() == "Cutscene") cutscene = &o;
    });
    ASSERT_NE(cutscene, nullptr);
    // The scene file leaves the object inactive, so this starts the cut scene the way a trigger
    // would.
    cutscene->SetActive(true);
    const uint64_t start = runtime.FrameCount();
    runtime.Frame();
    EXPECT_EQ(rig.Live()->GetGameObject().Name(), "Cut Cam");
    // Together with the frame above this makes 61, one past the expected end at frame 60.
    for (int k = 0; k < 60; ++k) runtime.Frame();
    EXPECT_EQ(rig.Live()->GetGameObject().Name(), "Follow Cam");
    // The player now stands at z = 8, and 8 - 5 = 3. This shows that the clip's last key was
    // applied and that the object kept that position after playback.
    EXPECT_EQ(main->GetTransform().Position(), Vector3(0, 3, 3)) << "the player was moved by the clip and the camera followed";
    CutsceneEndCounter* counter = runtime.FindFirstObjectOfType<CutsceneEndCounter>();
    ASSERT_NE(counter, nullptr);
    // The timeline's own 0.5 s would have ended at frame 30. Frame 60 shows that the end waits for
    // the longer of the two and is announced once, not once per timeline.
    EXPECT_EQ(counter->frames, std::vector<uint64_t>{start + 60}) << "the file's length (1 s) is the longer";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace Engine::Testing
