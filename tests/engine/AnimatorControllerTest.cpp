/*
 * Loads animator controllers from JSON files and plays them on small rigs built in code or read
 * from a scene file. The file tests go through a ControllerLibrary: broken fixtures must fail with
 * a precise message, and the game's own controllers must offer the parameters, types and layers
 * that code addresses by name or index. The playing tests set parameters, run frames of a fixed
 * 0.05 s and then read state names, bone rotations, scale and alpha. Clip events reach components
 * by method name, which is why the receivers are registered at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/ControllerLibrary.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine::Testing {
namespace {

// Receivers for the events the controllers here name: the game's punch end, the fixture's footsteps.
class PunchReceiver : public Component {
public:
    int punches = 0;
    void PunchCompleted() { ++punches; }
    // The string is what a controller's clip event is matched against. A name that no registered
    // component type lists fails the load, as the UnboundMethod case shows.
    static void Describe(TypeBuilder<PunchReceiver>& type) { type.Method("PunchCompleted", &PunchReceiver::PunchCompleted); }
};

class FootstepCounter : public Component {
public:
    // Raised through the clip event's method name, never by a direct call in the tests.
    int steps = 0;
    void Footstep() { ++steps; }
    static void Describe(TypeBuilder<FootstepCounter>& type) { type.Method("Footstep", &FootstepCounter::Footstep); }
};

// Two roots: the fixtures hold the broken controllers and the test scene, the content folder holds
// what the game itself loads.
const std::string FIXTURES = std::string(TAPEWISE_SOURCE_DIR) + "/tests/engine/fixtures/anim";
const std::string CONTENT = std::string(TAPEWISE_SOURCE_DIR) + "/content";

// Every fixture has one fault. The load must return null, log the expected text exactly once, and
// stay silent when the same name is loaded again.
TEST(AnimatorControllerFiles, BrokenFileFailsWithAMessageNamingFileFieldAndProblem) {
    // Each pair is a controller name and a part of the error it must give. Misspelt names such as
    // 'Wlak' and 'pnuch' are the faults being reported, so they must match the fixtures letter for
    // letter.
    const std::pair<const char*, const char*> cases[] = {
        {"NotJson", "not JSON"},
        {"NoLayers", "missing key 'layers'"},
        {"UnknownParameter", "field layers[0].transitions[0].conditions[0].parameter: unknown parameter 'Wlak'"},
        {"UnknownClip", "field layers[0].states[0].clip: unknown clip 'idel'"},
        {"MissingState", "field layers[0].transitions[0].to: no state 'Run' in layer 'Base'"},
        {"DuplicateParameter", "field parameters[1]: duplicate parameter 'Walk'"},
        {"DuplicateState", "field layers[0].states[1]: duplicate state 'Idle'"},
        {"DuplicateLayer", "duplicate layer 'Base'"},
        {"EmptyMethod", "field clipEvents.punch[0].method: the event has no method name"},
        {"UnboundMethod", "'PunchFinished' is not a bindable method of any registered component type"},
        {"EventOnUnknownClip", "field clipEvents.pnuch: unknown clip 'pnuch'"},
        {"WrongKind", "field layers[0].states[0].speed: expected a number, got \"fast\""},
        {"ConditionMismatch", "field layers[0].transitions[0].conditions[0]: a condition on float 'Legs' compares with greater or less"},
        {"NoCondition", "field layers[0].transitions[0]: a transition needs a condition or an exit time"},
        {"UnknownBone", "field layers[0].mask[0]: no rig bone \"tail\""},
        {"UnknownKey", "field layers[0].transitions[0]: unknown key 'exittime' (known: from, to, conditions, exitTime, duration, toSelf)"},
        {"Nowhere", "cannot read the file (open "},
    };
    const ContentFolders folders(FIXTURES);
    ControllerLibrary library(folders);
    for (const auto& [name, message] : cases) {
        // A new capture for each case starts the counts at zero.
        LogCapture log;
        EXPECT_EQ(library.Load(name), nullptr) << name;
        const std::string prefix = library.PathOf(name) + ": ";
        // Compares the errors that contain the path with all errors, so one line without the path
        // breaks the equality. With no errors at all it would hold as 0 == 0; the next check rules
        // that out.
        EXPECT_EQ(log.Count(LogLevel::Error, prefix), log.Count(LogLevel::Error)) << name << ": every line names the file";
        EXPECT_EQ(log.Count(LogLevel::Error, message), 1) << name << " should say: " << message;
        log.Clear();
        // The library remembers the failure: the second load gives null again without a line at
        // any level.
        EXPECT_EQ(library.Load(name), nullptr);
        EXPECT_TRUE(log.Entries().empty()) << name << ": a failure is reported once";
    }
}

// Guards the agreement between content and code: parameters are set by name and type, so renaming
// or retyping one in a controller file has to fail here.
TEST(AnimatorControllerFiles, GameControllersHaveTheParametersAndLayersTheGameSets) {
    using P = ParameterType;
    struct Case {
        const char* controller;
        std::vector<std::pair<const char*, ParameterType>> parameters;
        // A lower bound, so a controller may gain layers without breaking the test.
        int minLayers;
    };
    const Case cases[] = {
        {"Enemy",
         {{"Walk", P::Trigger}, {"Punch", P::Trigger}, {"Fall", P::Trigger}, {"AffectHead", P::Trigger},
          {"AffectHands", P::Trigger}, {"AffectLegs", P::Trigger}, {"Head", P::Float}, {"Hands", P::Float},
          {"Legs", P::Float}, {"Wrapping", P::Bool}},
         3},
        {"Bystander", {{"Cheer", P::Trigger}, {"Clap", P::Trigger}}, 1},
        {"Hands", {{"Wrap", P::Trigger}}, 1},
        {"Player", {{"Speed", P::Float}}, 1},
        {"LoadingScreen", {{"FADE_IN", P::Trigger}, {"FADE_OUT", P::Trigger}}, 1},
        {"BossBar", {{"Death", P::Trigger}}, 1},
        {"TestEnemy", {{"Twist", P::Trigger}}, 3},
        {"TestRope", {{"Shrink", P::Trigger}}, 1},
    };
    const ContentFolders folders(CONTENT);
    ControllerLibrary library(folders);
    LogCapture log;
    for (const Case& c : cases) {
        auto controller = library.Load(c.controller);
        ASSERT_NE(controller, nullptr) << c.controller;
        for (const auto& [name, type] : c.parameters) {
            // A negative index means the parameter is missing. The assertion has to stop the test
            // there, because the index is used on the next line.
            const int index = controller->FindParameter(name);
            ASSERT_GE(index, 0) << c.controller << " lacks " << name;
            EXPECT_EQ(controller->parameters[size_t(index)].type, type) << c.controller << "." << name;
        }
        EXPECT_GE(int(controller->layers.size()), c.minLayers) << c.controller;
    }
    // Covers all the loads above at every level, so even a warning from one controller fails the
    // test.
    EXPECT_TRUE(log.Entries().empty());
    auto enemy = library.Load("Enemy");
    // Layer order matters because weights are set by index. The legs' mask must be exactly these
    // two bones, while the hands' mask below only has to include the left hand.
    EXPECT_EQ(enemy->layers[1].mask, ChannelBit(Bone::LegL) | ChannelBit(Bone::LegR)) << "layer 1 carries the legs";
    EXPECT_TRUE(enemy->layers[2].mask & ChannelBit(Bone::HandL)) << "layer 2 carries the hands";
}

// Plays the game's own controllers on a bare rig. The content root is set in SetUp, before a test
// adds an Animator by controller name, since the name is looked up there.
struct GameControllerFixture : ::testing::Test {
    // The first value is the frame step that Seconds divides by; change both together.
    Runtime runtime{RuntimeSettings{0.05f, 0.1f, 1}};
    void SetUp() override { runtime.Content() = CONTENT; }
    // Bones are found by object name. They all hang directly from the root, so each local rotation
    // can be read without a parent bone's turn in it.
    GameObject& Character(const std::string& name) {
        GameObject& root = runtime.CreateGameObject(name);
        for (const char* boneName : {"hips", "leg_l", "leg_r", "arm_l", "hand_l"}) {
            GameObject& bone = runtime.CreateGameObject(boneName);
            bone.GetTransform().SetParent(&root.GetTransform());
        }
        return root;
    }
    void Seconds(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number does not
        // lose one: 0.1 s is 2 frames and 0.7 s is 14.
        for (int i = 0; i < int(seconds / 0.05f + 0.5f); ++i) runtime.Frame();
    }
    // Brings the angle into -180 to 180 so that inward and outward turns compare as signed
    // numbers: 355 becomes -5, the value expected after the fall.
    static float LegInward(const Animator& animator) {
        const float z = Math::EulerAngles(animator.BoneTransform(Bone::LegL)->LocalRotation()).z;
        return z > 180 ? z - 360 : z;
    }
};

// The calls the enemy's animation driver makes through two wraps of the legs and one of the hands.
TEST_F(GameControllerFixture, EnemyWalksStrugglesShowsBoundZonesAndFalls) {
    GameObject& enemy = Character("Enemy");
    // Listens through the whole sequence, so the last check can show that none of these states
    // raised a punch.
    auto& receiver = enemy.AddComponent<PunchReceiver>();
    Animator& animator = enemy.AddComponent<Animator>("Enemy");
    Seconds(0.1f);
    EXPECT_EQ(animator.CurrentStateName(0), "Idle");
    animator.SetTrigger("Walk");
    Seconds(0.5f);
    EXPECT_EQ(animator.CurrentStateName(0), "Walk");

    animator.SetBool("Wrapping", true);  // the hands arrive at the legs
    Seconds(0.5f);
    EXPECT_EQ(animator.CurrentStateName(0), "Struggle");
    animator.SetBool("Wrapping", false);  // half the legs' tape: the enemy stands
    animator.SetFloat("Legs", 0.5f);
    animator.SetTrigger("AffectLegs");
    animator.SetLayerWeight(1, 1);
    Seconds(0.5f);
    EXPECT_EQ(animator.CurrentStateName(0), "Idle");
    EXPECT_EQ(animator.CurrentStateName(1), "Bound");
    // Kept for comparison: with Legs at 1 the same layer must turn the leg further in than it does
    // here at 0.5.
    const float halfBound = LegInward(animator);

    animator.SetBool("Wrapping", true);
    Seconds(0.5f);
    animator.SetBool("Wrapping", false);  // the legs are finished: it walks on
    animator.SetFloat("Legs", 1);
    // Set twice with no frame between; the states and pose checked below must come out right all
    // the same.
    animator.SetTrigger("AffectLegs");
    animator.SetTrigger("AffectLegs");
    animator.SetLayerWeight(1, 1);
    animator.SetTrigger("Walk");
    Seconds(0.5f);
    EXPECT_EQ(animator.CurrentStateName(0), "Walk");
    EXPECT_GT(LegInward(animator), 2.5f) << "the legs layer holds them together over the walk";
    EXPECT_GT(LegInward(animator), halfBound);

    animator.SetBool("Wrapping", true);
    Seconds(0.5f);
    animator.SetBool("Wrapping", false);  // the hands are finished too: defeated
    animator.SetFloat("Hands", 1);
    animator.SetTrigger("AffectHands");
    animator.SetLayerWeight(2, 1);
    animator.SetTrigger("Fall");
    // Both layers go to 0 before the next frame runs, so the weight of 1 just given to layer 2
    // never shows and the base layer alone poses the body.
    animator.SetLayerWeight(1, 0);
    animator.SetLayerWeight(2, 0);
    // Gives the fall 40 frames to reach its final pose before the angles are measured.
    Seconds(2);
    EXPECT_EQ(animator.CurrentStateName(0), "Fall");
    EXPECT_LT(Math::Angle(animator.BoneTransform(Bone::Hips)->LocalRotation(), Math::Euler({-90, 0, 0})), 0.5f)
        << "it lies on its back";
    EXPECT_NEAR(LegInward(animator), -5, 0.5f) << "the fall alone poses the legs once their layer is off";
    EXPECT_EQ(receiver.punches, 0);
}

TEST_F(GameControllerFixture, UiControllersAnimateTheObjectsScaleAndTheAlpha) {
    GameObject& screen = runtime.CreateGameObject("Loading");
    // Set before the animator is added, so 2 is the rest scale its clips multiply. With a rest
    // scale of 1, a factor and an absolute scale would look the same.
    screen.GetTransform().SetLocalScale(Vector3(2));
    Animator& loading = screen.AddComponent<Animator>("LoadingScreen");
    Seconds(0.1f);
    EXPECT_EQ(screen.GetTransform().LocalScale(), Vector3(0));
    EXPECT_EQ(loading.Alpha(), 0.0f);
    loading.SetTrigger("FADE_IN");
    // Four frames in, the fade must be under way but not finished, so the alpha is checked between
    // wide bounds and not against one value.
    Seconds(0.2f);
    EXPECT_GT(loading.Alpha(), 0.2f);
    EXPECT_LT(loading.Alpha(), 1.0f);
    Seconds(0.5f);
    EXPECT_EQ(loading.CurrentStateName(0), "Shown");
    EXPECT_EQ(loading.Alpha(), 1.0f);
    EXPECT_EQ(screen.GetTransform().LocalScale(), Vector3(2)) << "a factor on the rest scale";
    loading.SetTrigger("FADE_OUT");
    Seconds(0.7f);
    EXPECT_EQ(loading.CurrentStateName(0), "Hidden");
    EXPECT_EQ(loading.Alpha(), 0.0f);

    // The opposite case to the loading screen: the bar starts fully visible and its trigger takes
    // both scale and alpha to zero.
    GameObject& bar = runtime.CreateGameObject("BossBar");
    Animator& boss = bar.AddComponent<Animator>("BossBar");
    Seconds(0.1f);
    EXPECT_EQ(boss.Alpha(), 1.0f);
    boss.SetTrigger("Death");
    Seconds(1);
    EXPECT_EQ(bar.GetTransform().LocalScale(), Vector3(0));
    EXPECT_EQ(boss.Alpha(), 0.0f);
}

TEST(AnimatorControllerFiles, SceneFileGivesTheAnimatorItsControllerAndARigNestedBelowIt) {
    Runtime runtime{RuntimeSettings{0.05f, 0.1f, 1}};
    // The content root must be set first, because the scene source is built from it.
    runtime.Content() = FIXTURES;
    ContentSceneSource source(runtime.Content());
    ASSERT_TRUE(source.Attach(runtime.Scenes()));
    runtime.Scenes().LoadScene("Character");
    runtime.Frame();
    Animator* animator = runtime.FindFirstObjectOfType<Animator>();
    FootstepCounter* steps = runtime.FindFirstObjectOfType<FootstepCounter>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(steps, nullptr);
    ASSERT_NE(animator->Controller(), nullptr);
    EXPECT_EQ(animator->Controller()->name, "Stepper");
    ASSERT_NE(animator->BoneTransform(Bone::LegL), nullptr);
    EXPECT_EQ(animator->BoneTransform(Bone::Head), nullptr) << "a bone the rig lacks is skipped";

    animator->SetFloat("Speed", 1);
    for (int i = 0; i < 40; ++i) runtime.Frame();  // two loops of the one-second walk
    EXPECT_EQ(animator->CurrentStateName(0), "Walk");
    // Four steps in two loops is two per loop; an event lost or doubled where the clip wraps would
    // change the count.
    EXPECT_EQ(steps->steps, 4);
    EXPECT_EQ(animator->BoneTransform(Bone::LegL)->LocalPosition(), Vector3(-0.15f, 0, 0));
}

}  // namespace
}  // namespace Engine::Testing

// Placed outside the namespace with full names. Without these two lines the method names in clip
// events and the component in the scene file could not be resolved to the types.
TAPEWISE_REGISTER_COMPONENT(Engine::Testing::PunchReceiver);
TAPEWISE_REGISTER_COMPONENT(Engine::Testing::FootstepCounter);
