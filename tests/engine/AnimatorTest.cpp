/*
 * Checks how the Animator plays controllers: transitions, exit times, clip events, layer blending,
 * cross-fades, warnings and the observer. Most tests parse a small controller from JSON, put it on
 * a three-bone character, set parameters and count frames of 0.125 s, then compare the state name
 * or the leg's angle with a value worked out by hand. Constant and linear test clips, registered
 * before the tests start, make those values simple. One test compares the sample cache with the
 * clips directly. Frame counts matter throughout: a newly entered state stands at time 0 in the
 * frame that enters it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/anim/ClipSampleCache.h"
#include "engine/anim/ControllerLibrary.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine::Testing {
namespace {

// Counts the animation events that reach it.
class AnimationEventTarget : public Component {
public:
    // Plain counters, so a test can tell an event that fired twice from one that fired once.
    int punches = 0;
    int footsteps = 0;
    void PunchCompleted() { ++punches; }
    void Footstep() { ++footsteps; }
    // Events find their methods through these strings, so they must match the names used in the
    // JSON below and in the game's controllers.
    static void Describe(TypeBuilder<AnimationEventTarget>& type) {
        type.Method("PunchCompleted", &AnimationEventTarget::PunchCompleted)
            .Method("Footstep", &AnimationEventTarget::Footstep);
    }
};

// Test clips, one second long: two fixed poses and a ramp that shows the normalised time.
const bool TEST_CLIPS = [] {
    // Runs during static initialisation, so the clips are known before a test parses a controller
    // that names them; an unknown clip fails the parse. The bool exists only to give the lambda
    // something to initialise.
    ClipLibrary& clips = ClipLibrary::Instance();
    // Ignores the time, so the leg stays at 40 degrees however long the state has played and the
    // angle tells which clip is posing.
    clips.Register("test_a", 1, true, [](float, Pose& pose) {
        pose.Rotate(Bone::LegL, {40, 0, 0});
        pose.Rotate(Bone::ArmL, {10, 0, 0});
    });
    // The leg mirrors test_a, which makes blends easy to check: half of each gives 0 degrees. The
    // arm differs too, so a layer that leaks past its mask shows up.
    clips.Register("test_b", 1, true, [](float, Pose& pose) {
        pose.Rotate(Bone::LegL, {-40, 0, 0});
        pose.Rotate(Bone::ArmL, {-30, 0, 0});
    });
    // The only test clip that does not loop. The leg turns 90 degrees over the play, so at half
    // time it stands at 45.
    clips.Register("test_once", 1, false, [](float t, Pose& pose) { pose.Rotate(Bone::LegL, {90 * t, 0, 0}); });
    return true;
}();

constexpr float STEP = 0.125f;  // exact in binary: normalised times land on round numbers
// Not the identity, so a pose that replaced the rest rotation where it should be added to it would
// give the wrong angle.
const Quaternion LEG_REST = Math::Euler({0, 30, 0});

// A character with a small rig: hips, and under them the left leg (turned at rest) and left arm.
struct AnimatorFixture : ::testing::Test {
    Runtime runtime{RuntimeSettings{STEP, 0.1f, 1}};

    // The hips are the root's first child, which the event test relies on when it takes child 0.
    // The leg gets a rest rotation and position of its own so that tests can see both respected.
    GameObject& Character(const std::string& name) {
        GameObject& root = runtime.CreateGameObject(name);
        GameObject& hips = runtime.CreateGameObject("hips");
        hips.GetTransform().SetParent(&root.GetTransform());
        GameObject& leg = runtime.CreateGameObject("leg_l");
        leg.GetTransform().SetParent(&hips.GetTransform());
        leg.GetTransform().SetLocalRotation(LEG_REST);
        leg.GetTransform().SetLocalPosition({-0.2f, -0.1f, 0});
        GameObject& arm = runtime.CreateGameObject("arm_l");
        arm.GetTransform().SetParent(&hips.GetTransform());
        return root;
    }
    // The name serves both the object and the controller, so warnings read "controller Hero". The
    // null check is an EXPECT because gtest's ASSERT macros return void and cannot be used in a
    // function that returns a reference.
    Animator& Animated(const std::string& name, std::string_view controllerJson) {
        auto controller = ControllerLibrary::Parse(controllerJson, "test.json", name);
        EXPECT_NE(controller, nullptr);
        Animator& animator = Character(name).AddComponent<Animator>();
        animator.SetController(controller);
        return animator;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Frame();
    }
    // The left leg's rotation relative to its rest rotation.
    static Quaternion Leg(const Animator& animator) {
        // The animator writes rest times pose, so multiplying by the inverse of the rest leaves
        // the clip's own rotation: test_a reads as 40 degrees whatever the rest turn is.
        return glm::inverse(LEG_REST) * animator.BoneTransform(Bone::LegL)->LocalRotation();
    }
    // The angle between two rotations does not depend on the sign of the quaternions, which a
    // comparison by component would.
    static float DegreesFrom(const Quaternion& actual, const Vector3& euler) {
        return Math::Angle(actual, Math::Euler(euler));
    }
};

TEST_F(AnimatorFixture, TriggerFiresItsTransitionAndIsConsumedWhileUnusedTriggersWait) {
    Animator& animator = Animated("Hero", R"({
        "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Back", "type": "trigger"}],
        "layers": [{"name": "Base",
            "states": [{"name": "A", "clip": "test_a"}, {"name": "B", "clip": "test_b"}],
            "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go"}]},
                            {"from": "B", "to": "A", "conditions": [{"parameter": "Back"}]}]}]})");
    Frames(1);
    animator.SetTrigger("Back");  // nothing leaves A on Back: it waits
    Frames(2);
    EXPECT_EQ(animator.CurrentStateName(0), "A");
    // GetBool on a trigger tells whether it is still pending.
    EXPECT_TRUE(animator.GetBool("Back"));

    animator.SetTrigger("Go");
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(0), "B");
    EXPECT_FALSE(animator.GetBool("Go")) << "firing consumes the trigger";
    // The transition has no duration, so nothing of test_a may remain in the pose.
    EXPECT_LT(DegreesFrom(Leg(animator), {-40, 0, 0}), 0.01f) << "the new state poses in the frame it starts";
    // Back was already pending when Go fired, yet the layer was still in B at the end of that
    // frame: it takes one transition per frame and the next one now.
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(0), "A") << "the waiting trigger fires as soon as B can use it";
    Frames(3);
    EXPECT_EQ(animator.CurrentStateName(0), "A") << "a consumed trigger does not fire again";

    animator.SetTrigger("Go");
    // Withdrawn before a frame could see it, so the transition must not happen.
    animator.ResetTrigger("Go");
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(0), "A");
}

// The states have no clips; only the conditions decide where the layer goes.
TEST_F(AnimatorFixture, BoolFloatAndIntConditions) {
    Animator& animator = Animated("Hero", R"({
        "parameters": [{"name": "Wrapping", "type": "bool"}, {"name": "Speed", "type": "float"},
                       {"name": "Count", "type": "int"}],
        "layers": [{"name": "Base",
            "states": [{"name": "Idle"}, {"name": "Walk"}, {"name": "Struggle"}, {"name": "Two"}],
            "transitions": [
                {"from": "Idle", "to": "Struggle", "conditions": [{"parameter": "Wrapping", "equals": true}]},
                {"from": "Struggle", "to": "Idle", "conditions": [{"parameter": "Wrapping", "equals": false}]},
                {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Speed", "greater": 0.5}]},
                {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Speed", "less": 0.2}]},
                {"from": "Idle", "to": "Two", "conditions": [{"parameter": "Count", "equals": 2}]}]}]})");
    struct Case {
        std::function<void()> set;
        const char* state;
    };
    // The cases run in order on one animator, each starting from the state the last one left, so
    // they cannot be reordered. At 0.3 the layer stays in Walk because only a speed under 0.2
    // leaves it, and the final speed of 0.1 keeps Idle from returning to Walk in the later cases.
    const Case cases[] = {
        {[&] { animator.SetFloat("Speed", 0.5f); }, "Idle"},  // greater is strict
        {[&] { animator.SetFloat("Speed", 0.6f); }, "Walk"},
        {[&] { animator.SetFloat("Speed", 0.3f); }, "Walk"},  // between the two thresholds
        {[&] { animator.SetFloat("Speed", 0.1f); }, "Idle"},
        {[&] { animator.SetBool("Wrapping", true); }, "Struggle"},
        {[&] { animator.SetBool("Wrapping", true); }, "Struggle"},
        {[&] { animator.SetBool("Wrapping", false); }, "Idle"},
        {[&] { animator.SetInteger("Count", 1); }, "Idle"},
        {[&] { animator.SetInteger("Count", 2); }, "Two"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        cases[i].set();
        // One frame is enough, since none of these transitions has a duration or an exit time.
        Frames(1);
        EXPECT_EQ(animator.CurrentStateName(0), cases[i].state) << "case " << i;
    }
}

TEST_F(AnimatorFixture, ExitTimeWaitsForTheEndOfAPlayAndForTheCrossingOfALoop) {
    Animator& animator = Animated("Hero", R"({
        "parameters": [{"name": "Next", "type": "trigger"}, {"name": "Ready", "type": "bool"}],
        "layers": [{"name": "Base",
            "states": [{"name": "Once", "clip": "test_once"}, {"name": "Hold", "clip": "test_a"},
                       {"name": "Loop", "clip": "test_a"}, {"name": "After", "clip": "test_b"}],
            "transitions": [
                {"from": "Once", "to": "Hold", "exitTime": 1},
                {"from": "Hold", "to": "Loop", "conditions": [{"parameter": "Next"}]},
                {"from": "Loop", "to": "After", "exitTime": 0.5, "conditions": [{"parameter": "Ready", "equals": true}]}]}]})");
    // The first state advances from the first frame on, so 4 frames of 0.125 s make 0.5. Exact
    // comparison works because the step is exact in binary.
    Frames(4);
    EXPECT_EQ(animator.NormalizedTime(0), 0.5);
    EXPECT_LT(DegreesFrom(Leg(animator), {45, 0, 0}), 0.01f) << "half-way through the one-second ramp";
    Frames(3);
    EXPECT_EQ(animator.CurrentStateName(0), "Once");
    // The eighth frame reaches 1.0, the exit time; after seven the play stood at 0.875.
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(0), "Hold");

    animator.SetTrigger("Next");
    // The first of these frames enters Loop at 0 and the other six bring it to 0.75.
    Frames(7);  // Loop at 0.75: past its exit time, but the condition did not hold when it crossed
    ASSERT_EQ(animator.CurrentStateName(0), "Loop");
    animator.SetBool("Ready", true);
    Frames(5);  // 1.375
    EXPECT_EQ(animator.CurrentStateName(0), "Loop") << "a loop's exit time is met when crossed, once per loop";
    Frames(1);  // 1.5
    EXPECT_EQ(animator.CurrentStateName(0), "After");
}

TEST_F(AnimatorFixture, EventsFireOncePerPlayAndOncePerLoop) {
    // The events are listed with the later time first, so firing must go by time and not by
    // position in the list. The one at 1 falls in the very frame whose exit time leaves Play, and
    // must still fire.
    Animator& once = Animated("Once", R"({
        "parameters": [{"name": "Again", "type": "trigger"}],
        "layers": [{"name": "Base",
            "states": [{"name": "Play", "clip": "test_once"}, {"name": "Rest"}],
            "transitions": [{"from": "Play", "to": "Rest", "exitTime": 1},
                            {"from": "Rest", "to": "Play", "conditions": [{"parameter": "Again"}]}]}],
        "clipEvents": {"test_once": [{"time": 1, "method": "PunchCompleted"}, {"time": 0.5, "method": "Footstep"}]}})");
    // Added after the animator, and must still be found when the event fires.
    auto& onceTarget = once.GetGameObject().AddComponent<AnimationEventTarget>();
    Animator& loop = Animated("Loop", R"({
        "layers": [{"name": "Base", "states": [{"name": "Cycle", "clip": "test_a"}]}],
        "clipEvents": {"test_a": [{"time": 0, "method": "Footstep"}, {"time": 0.5, "method": "PunchCompleted"}]}})");
    auto& loopTarget = loop.GetGameObject().AddComponent<AnimationEventTarget>();

    // Both clips are at 0.375 now, before the event at 0.5, so only the loop's event at 0 has
    // fired.
    Frames(3);
    EXPECT_EQ(onceTarget.footsteps, 0);
    EXPECT_EQ(loopTarget.footsteps, 1) << "an event at 0 fires on entering the state";
    Frames(1);
    EXPECT_EQ(onceTarget.footsteps, 1) << "fires in the frame its time is reached";
    EXPECT_EQ(loopTarget.punches, 1);
    // 24 frames in all make 3.0 seconds. The wrap to 3 counts as a new loop, which gives four
    // footsteps but only three punches.
    Frames(20);  // the loop is at 3.0
    EXPECT_EQ(onceTarget.footsteps, 1);
    EXPECT_EQ(onceTarget.punches, 1) << "the end of a play fires once, however long the state lasts";
    EXPECT_EQ(loopTarget.footsteps, 4) << "at 0, 1, 2 and 3";
    EXPECT_EQ(loopTarget.punches, 3) << "at 0.5, 1.5 and 2.5";

    // Play is entered at 0 in the first of the next frames, passes 0.5 in the fifth and ends in
    // the ninth, so 20 frames hold one full play and no second one.
    once.SetTrigger("Again");
    Frames(20);
    EXPECT_EQ(onceTarget.footsteps, 2) << "each play fires its events again";
    EXPECT_EQ(onceTarget.punches, 2);
}

TEST_F(AnimatorFixture, EventCallsTheMethodOnEveryEnabledComponentOfTheObjectThatListsIt) {
    // Set before the animators are added, because they look their controller up by name under this
    // root.
    runtime.Content() = std::string(TAPEWISE_SOURCE_DIR) + "/content";
    GameObject& enemy = Character("Enemy");
    auto& first = enemy.AddComponent<AnimationEventTarget>();
    auto& disabled = enemy.AddComponent<AnimationEventTarget>();
    disabled.SetEnabled(false);
    auto& second = enemy.AddComponent<AnimationEventTarget>();
    // Child 0 is the hips: a receiver below the animator's object, which must hear nothing.
    auto& onChild = enemy.GetTransform().GetChild(0).GetGameObject().AddComponent<AnimationEventTarget>();
    Animator& animator = enemy.AddComponent<Animator>("Enemy");
    ASSERT_NE(animator.Controller(), nullptr);
    // The same controller on an object without a receiver, so its punch event has nowhere to go.
    GameObject& silent = Character("Silent");
    Animator& unheard = silent.AddComponent<Animator>("Enemy");

    LogCapture log;
    Frames(1);
    animator.SetTrigger("Punch");
    unheard.SetTrigger("Punch");
    // Entering at 0 leaves six steps, 0.75 s of 0.8 s, so the event has not fired yet.
    Frames(7);  // the punch starts at 0 in the first of them; the 0.8 s clip is now at 0.94
    EXPECT_EQ(first.punches, 0);
    // 0.875 s is past the clip's end, so the punch has completed by now.
    Frames(1);
    EXPECT_EQ(first.punches, 1);
    EXPECT_EQ(second.punches, 1);
    EXPECT_EQ(disabled.punches, 0);
    EXPECT_EQ(onChild.punches, 0) << "only the animator's own object is told";
    Frames(20);
    EXPECT_EQ(first.punches, 1);
    EXPECT_EQ(animator.CurrentStateName(0), "Idle");
    // Exactly one also shows that the first enemy, which has receivers, does not warn.
    EXPECT_EQ(log.Count(LogLevel::Warning, "PunchCompleted"), 1) << "the object without a receiver says so once";
    EXPECT_TRUE(log.Contains("Silent (Engine::Animator)"));
}

TEST_F(AnimatorFixture, LayerWeightsBlendABonesPoseBetweenLayersWithinTheirMask) {
    Animator& animator = Animated("Hero", R"({
        "layers": [
            {"name": "Base", "states": [{"name": "A", "clip": "test_a"}]},
            {"name": "Over", "weight": 0, "mask": ["leg_l"], "states": [{"name": "B", "clip": "test_b"}]},
            {"name": "Add", "weight": 0, "blending": "additive", "mask": ["leg_l"], "states": [{"name": "B", "clip": "test_b"}]}]})");
    struct Case {
        float over, add, legDegrees;
    };
    // The leg's angle is 40 * (1 - over) - 40 * over - 40 * add: the second layer replaces by its
    // weight and the third adds to the result. With over 0.25 and add 0 that is 30 - 10 = 20; with
    // both at 1 it is -40 - 40 = -80.
    const Case cases[] = {{0, 0, 40}, {1, 0, -40}, {0.5f, 0, 0}, {0.25f, 0, 20}, {0, 1, 0}, {0, 0.5f, 20}, {1, 1, -80}};
    for (const Case& c : cases) {
        animator.SetLayerWeight(1, c.over);
        animator.SetLayerWeight(2, c.add);
        Frames(1);
        EXPECT_LT(DegreesFrom(Leg(animator), {c.legDegrees, 0, 0}), 0.05f) << c.over << " / " << c.add;
        // test_b turns the arm to -30, but both upper layers are masked to the leg, so the base
        // layer's 10 must stay in every case.
        EXPECT_LT(DegreesFrom(animator.BoneTransform(Bone::ArmL)->LocalRotation(), {10, 0, 0}), 0.05f)
            << "outside the mask the base layer rules";
    }
    // The test clips write rotations only, so the position from the rig must come through
    // unchanged.
    EXPECT_EQ(animator.BoneTransform(Bone::LegL)->LocalPosition(), Vector3(-0.2f, -0.1f, 0)) << "rest position kept";
    EXPECT_EQ(animator.GetLayerWeight(2), 1.0f);
}

TEST_F(AnimatorFixture, ABoneDestroyedWhilePlayingIsLeftAloneAndTheOthersGoOn) {
    Animator& animator = Animated("Hero", R"({"layers": [{"name": "Base", "states": [{"name": "A", "clip": "test_a"}]}]})");
    Frames(2);
    Transform* arm = animator.BoneTransform(Bone::ArmL);
    ASSERT_NE(arm, nullptr);
    // The local pointer is not used after this; the test asks the animator again, which must
    // answer null for the bone that is gone.
    runtime.Destroy(arm->GetGameObject());
    Frames(3);
    EXPECT_EQ(animator.BoneTransform(Bone::ArmL), nullptr);
    // Another object's death alone also makes the animator look again: the leg is still there.
    runtime.Destroy(runtime.CreateGameObject("Bystander"));
    Frames(2);
    EXPECT_LT(DegreesFrom(Leg(animator), {40, 0, 0}), 0.01f);
}

// Every pose the cache gives, first time or again, is the one the clip writes at that time; many
// times of several clips share the table without one clip's pose answering for another's.
TEST(ClipSampleCacheTest, AnswersEachClipAndTimeWithThePoseTheClipWrites) {
    // Works on the cache alone, without a runtime or an animator. The cached answer is compared
    // with a direct call to the clip's sample function.
    const ClipLibrary& library = ClipLibrary::Instance();
    const AnimationClip* clips[] = {library.Find("walk"), library.Find("idle"), library.Find("test_once"),
                                    library.Find("ui_death")};
    ClipSampleCache cache;
    // Compares the bytes, so a difference in the last bit counts. This relies on Pose having no
    // padding with undefined content.
    auto same = [](const Pose& a, const Pose& b) { return std::memcmp(&a, &b, sizeof(Pose)) == 0; };
    // 3001 times for each of four clips, gone through twice: the second pass meets times seen
    // before. All the clips are asked for one time before the next, so a cache that went by time
    // alone would hand out another clip's pose.
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k <= 3000; ++k)
            for (const AnimationClip* clip : clips) {
                ASSERT_NE(clip, nullptr);
                const float t = float(k) / 3000.0f;
                Pose direct;
                clip->sample(t, direct);
                ASSERT_TRUE(same(cache.Sample(*clip, t), direct)) << clip->name << " at " << t << ", pass " << pass;
            }

    // The same time again and again, as on the fixed step: sampled once.
    ClipSampleCache repeated;
    for (int i = 0; i < 10; ++i) repeated.Sample(*clips[0], 0.25f);
    // The first call samples the clip and the other nine must be answered from the cache.
    EXPECT_EQ(repeated.Misses(), 1u);
}

// The animator writes a bone only when its value would change; code that moved an animated bone
// or the animated scale in between still finds the pose back on the next frame.
TEST_F(AnimatorFixture, CodeMovingAnAnimatedBoneOrScaleIsOverwrittenByTheNextFrame) {
    // The second layer plays a clip that animates the object's scale, so one test covers both
    // bones and scale.
    Animator& animator = Animated("Hero", R"({"layers": [
        {"name": "Base", "states": [{"name": "A", "clip": "test_a"}]},
        {"name": "Ui", "states": [{"name": "Shown", "clip": "ui_shown"}]}]})");
    Frames(2);
    Transform& leg = *animator.BoneTransform(Bone::LegL);
    Transform& root = animator.GetTransform();
    // Copies, not references: the transforms are changed below and the old values are needed for
    // comparison.
    const Quaternion rotation = leg.LocalRotation();
    const Vector3 position = leg.LocalPosition(), scale = root.LocalScale();
    // The clips hold a steady pose, so the animator's output is the same as in the frame before.
    // Skipping the write on that ground alone would leave these changes in place; it has to look
    // at what the transform holds now.
    leg.SetLocalRotation(Math::Euler({0, 0, 50}));
    leg.SetLocalPosition({5, 5, 5});
    root.SetLocalScale(Vector3(3));
    Frames(1);
    // Byte equality, since the same pose written again must give the same bits and not just a
    // close rotation.
    EXPECT_EQ(std::memcmp(&leg.LocalRotation(), &rotation, sizeof rotation), 0);
    EXPECT_EQ(leg.LocalPosition(), position);
    EXPECT_EQ(root.LocalScale(), scale);
    EXPECT_EQ(scale, Vector3(1));
}

TEST_F(AnimatorFixture, CrossFadeBlendsOverItsDurationAndHoldsTriggersUntilItEnds) {
    Animator& animator = Animated("Hero", R"({
        "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Back", "type": "trigger"}],
        "layers": [{"name": "Base",
            "states": [{"name": "A", "clip": "test_a"}, {"name": "B", "clip": "test_b"}],
            "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go"}], "duration": 0.5},
                            {"from": "B", "to": "A", "conditions": [{"parameter": "Back"}]}]}]})");
    // Enters A first, so the fade starts from a settled pose.
    Frames(1);
    animator.SetTrigger("Go");
    // The fade begins here at weight 0. Its 0.5 s last four frames.
    Frames(1);
    EXPECT_TRUE(animator.IsInTransition(0));
    // Set while the fade is running; it has to stay pending, neither lost nor acted on early.
    animator.SetTrigger("Back");
    // At weights 0.25, 0.5 and 0.75 the leg goes from 40 towards -40: 40 - 80 * 0.25 = 20, then 0,
    // then -20.
    const float expected[] = {20, 0, -20};
    for (float degrees : expected) {
        Frames(1);
        // The target counts as the current state from the start of the fade, not from its end.
        EXPECT_EQ(animator.CurrentStateName(0), "B");
        EXPECT_LT(DegreesFrom(Leg(animator), {degrees, 0, 0}), 0.05f) << degrees;
    }
    Frames(1);  // the fade ends, and only then does B take its next transition
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_EQ(animator.CurrentStateName(0), "A");
}

TEST_F(AnimatorFixture, UnknownOrMistypedParameterWarnsOncePerNameAndChangesNothing) {
    // The default is true so that a mistyped write of 0 would be visible if it got through.
    const char* json = R"({"parameters": [{"name": "Wrapping", "type": "bool", "default": true}],
                           "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})";
    Animator& animator = Animated("Hero", json);
    Animator& other = Animated("Other", json);
    LogCapture log;
    animator.SetTrigger("Wlak");
    animator.SetTrigger("Wlak");
    // A different call with the same unknown name adds no warning, because repeats are judged by
    // name.
    animator.SetFloat("Wlak", 1);
    animator.SetFloat("Wrapping", 0);
    animator.SetFloat("Wrapping", 0);
    // The controller has one layer, so index 3 is out of range and must warn without changing
    // anything.
    animator.SetLayerWeight(3, 1);
    other.SetTrigger("Wlak");
    // Three calls on the first animator give one warning, and the second animator gives its own.
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Wlak'"), 2) << "once per name per animator";
    EXPECT_EQ(log.Count(LogLevel::Warning, "Hero (Engine::Animator): controller Hero has no parameter 'Wlak'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Wrapping' of controller Hero is a bool, not a float"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "SetLayerWeight(3)"), 1);
    EXPECT_TRUE(animator.GetBool("Wrapping"));
    // Reading a bool as a float gives 0, not 1 for its true value.
    EXPECT_EQ(animator.GetFloat("Wrapping"), 0.0f);
}

TEST_F(AnimatorFixture, ObserverHearsParameterCallsWithObjectParameterAndValue) {
    // Turns each call into one line of text, so the whole sequence can be compared in order at
    // once.
    struct Trace : IAnimatorObserver {
        std::vector<std::string> lines;
        void OnAnimatorCall(const Animator&, const AnimatorCallInfo& call) override {
            char value[32];
            // %g drops trailing zeros, so 1 and 0.5 read as they do in the expected lines.
            std::snprintf(value, sizeof value, "%g", double(call.value));
            // A layer of 0 or more marks a call about a layer, which is named by its index; the
            // other calls are named by their parameter.
            lines.push_back(std::string(call.objectName) + " " + std::string(AnimatorCallName(call.call)) + " " +
                            (call.layer >= 0 ? std::to_string(call.layer) : std::string(call.parameter)) + " " + value);
        }
    } trace;
    Animator& animator = Animated("Enemy", R"({
        "parameters": [{"name": "Walk", "type": "trigger"}, {"name": "Wrapping", "type": "bool"},
                       {"name": "Legs", "type": "float"}],
        "layers": [{"name": "Base", "states": [{"name": "Idle"}]}, {"name": "Legs", "states": [{"name": "Free"}]}]})");
    animator.SetTrigger("Walk");  // before the observer: not heard
    runtime.GetSystem<AnimatorSystem>().SetObserver(&trace);
    // Captures the warning that the unknown parameter 'Nope' causes below.
    LogCapture quiet;
    animator.SetTrigger("Walk");
    animator.SetBool("Wrapping", true);
    animator.SetFloat("Legs", 0.5f);
    animator.SetLayerWeight(1, 1);
    // The observer hears a call even when the controller has no such parameter, so a trace shows
    // what was asked for and not only what took effect. A trigger is reported with the value 1.
    animator.SetTrigger("Nope");
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"Enemy SetTrigger Walk 1", "Enemy SetBool Wrapping 1",
                                                     "Enemy SetFloat Legs 0.5", "Enemy SetLayerWeight 1 1",
                                                     "Enemy SetTrigger Nope 1"}));
    // The trace is a local and the runtime belongs to the fixture, which outlives it, so the
    // observer must be taken off before the test returns.
    runtime.GetSystem<AnimatorSystem>().SetObserver(nullptr);
}

}  // namespace
}  // namespace Engine::Testing

// Makes the two event methods known to the type registry. Without it, controllers naming a method
// that no other registered component lists would fail to parse.
TAPEWISE_REGISTER_COMPONENT(Engine::Testing::AnimationEventTarget);
