/*
 * Pins down the order in which the runtime calls the lifecycle methods of components. Recorder
 * components and a few special ones append "Object.Method" entries to a shared journal, which the
 * tests compare whole or filtered through Only. Scenes come from a builder loaded like a level, or
 * objects are created directly on the runtime. Frame() then moves things forward, and clearing the
 * journal between frames isolates the stage under test.
 */
#include <functional>

#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Runtime.h"

namespace Engine::Testing {
namespace {

// Three objects, a child among them, with recorders; the scene is started like a loaded one.
struct LifecycleFixture : ::testing::Test {
    Journal journal;  // first: the runtime's teardown still writes to it
    // The scene manager is given this object's address, so it too is declared before the runtime
    // and outlives it.
    FunctionSceneSource source;
    Runtime runtime;

    // Only requests the load: the components are created in the next Frame(), so a test must run
    // one before it expects entries.
    void LoadScene(FunctionSceneSource::Builder builder) {
        source.Add("Level", std::move(builder));
        runtime.Scenes().SetSource(&source);
        runtime.Scenes().SetBuildList({"Level"});
        runtime.Scenes().LoadScene("Level");
    }
};

TEST_F(LifecycleFixture, LoadedSceneCreatesAndEnablesEverythingBeforeAnyStartAndStartsBeforeAnyUpdate) {
    LoadScene([&](Scene& scene) {
        GameObject& a = scene.CreateGameObject("A");
        a.AddComponent<Recorder>(journal);
        GameObject& child = scene.CreateGameObject("A1", &a.GetTransform());
        child.AddComponent<Recorder>(journal);
        scene.CreateGameObject("B").AddComponent<Recorder>(journal);
    });
    EXPECT_TRUE(journal.empty()) << "nothing runs before the frame that switches scenes";
    runtime.Frame();
    // OnCreate and OnEnable run as a pair for one object after another, whereas Start, Update and
    // LateUpdate are each a full pass over all three before the next begins.
    EXPECT_EQ(journal, (Journal{"A.OnCreate", "A.OnEnable", "A1.OnCreate", "A1.OnEnable", "B.OnCreate",
                                     "B.OnEnable", "A.Start", "A1.Start", "B.Start", "A.Update", "A1.Update",
                                     "B.Update", "A.LateUpdate", "A1.LateUpdate", "B.LateUpdate"}));
}

// Keeps its object alive across loads from its own OnCreate, as the game's singletons do.
struct Survivor : Recorder {
    using Recorder::Recorder;
    // The base call comes first so that the creation is journaled before the object leaves the
    // scene.
    void OnCreate() override {
        Recorder::OnCreate();
        DontDestroyOnLoad(GetGameObject());
    }
};

TEST_F(LifecycleFixture, ObjectMovedToSurviveLoadsDuringTheCreatePassDoesNotSkipTheNextOne) {
    LoadScene([&](Scene& scene) {
        // Keeper stands between A and B on purpose. When it leaves the scene in the middle of the
        // pass, B moves up into its place, and a pass that simply stepped to the next index would
        // miss B.OnCreate.
        scene.CreateGameObject("A").AddComponent<Recorder>(journal);
        scene.CreateGameObject("Keeper").AddComponent<Survivor>(journal);
        scene.CreateGameObject("B").AddComponent<Recorder>(journal);
    });
    runtime.Frame();
    EXPECT_EQ(Only(journal, "OnCreate"), (Journal{"A.OnCreate", "Keeper.OnCreate", "B.OnCreate"}));
    EXPECT_EQ(runtime.Scenes().PersistentScene().RootObjects().size(), 1u);
}

TEST_F(LifecycleFixture, ComponentAddedAtRunTimeIsCreatedInsideAddComponentAndStartsNextFrame) {
    GameObject& object = runtime.CreateGameObject("Late");
    runtime.Frame();
    object.AddComponent<Recorder>(journal);
    // No frame has run since AddComponent, so both calls must have happened inside it; Start waits
    // for the next frame.
    EXPECT_EQ(journal, (Journal{"Late.OnCreate", "Late.OnEnable"}));
    journal.clear();
    runtime.Frame();
    EXPECT_EQ(journal, (Journal{"Late.Start", "Late.Update", "Late.LateUpdate"}));
}

// A component that adds another component during its Update.
struct Spawner : Component {
    Journal* journal;
    // Without this guard every Update would add another Recorder.
    bool spawned = false;
    explicit Spawner(Journal& j) : journal(&j) {}
    void Update() override {
        if (spawned) return;
        spawned = true;
        // The second argument replaces the object's name in the journal, so these entries read
        // "Spawned" although the object is called "Host".
        GetGameObject().AddComponent<Recorder>(*journal, "Spawned");
    }
};

TEST_F(LifecycleFixture, ComponentAddedDuringUpdateIsNotUpdatedInThatFrame) {
    GameObject& object = runtime.CreateGameObject("Host");
    object.AddComponent<Spawner>(journal);
    runtime.Frame();
    EXPECT_EQ(journal, (Journal{"Spawned.OnCreate", "Spawned.OnEnable"}));
    runtime.Frame();
    // Start was held over from the frame that added the component and must come exactly once.
    EXPECT_EQ(Only(journal, "Spawned.Start"), (Journal{"Spawned.Start"}));
}

// Components that override only one of the two per-frame methods, and a type that adds Update
// to a base that has neither: the runtime learns which types leave a method empty, and must still
// call every override, in creation order, also for instances created after it learnt.
struct LateOnly : Component {
    Journal* journal;
    explicit LateOnly(Journal& j) : journal(&j) {}
    void LateUpdate() override { journal->push_back(GetGameObject().Name() + ".LateUpdate"); }
};
struct Quiet : Component {};
// Derives from a type without per-frame methods, so what the runtime has learnt about Quiet must
// not be applied to this type as well.
struct LoudQuiet : Quiet {
    Journal* journal;
    explicit LoudQuiet(Journal& j) : journal(&j) {}
    void Update() override { journal->push_back(GetGameObject().Name() + ".Update"); }
};

TEST_F(LifecycleFixture, OnlyOverriddenPerFrameMethodsRunAndKeepCreationOrder) {
    runtime.CreateGameObject("Q1").AddComponent<Quiet>();
    runtime.CreateGameObject("L1").AddComponent<LateOnly>(journal);
    runtime.CreateGameObject("R1").AddComponent<Recorder>(journal);
    runtime.CreateGameObject("D1").AddComponent<LoudQuiet>(journal);
    // In this frame the runtime meets all four types. The objects created after it test instances
    // of types it already knows.
    runtime.Frame();
    runtime.CreateGameObject("Q2").AddComponent<Quiet>();
    runtime.CreateGameObject("D2").AddComponent<LoudQuiet>(journal);
    GameObject& l2 = runtime.CreateGameObject("L2");
    l2.AddComponent<LateOnly>(journal);
    runtime.CreateGameObject("R2").AddComponent<Recorder>(journal);
    journal.clear();
    runtime.Frame();
    const Journal both{"R1.Update", "D1.Update", "D2.Update", "R2.Update",
                       "L1.LateUpdate", "R1.LateUpdate", "L2.LateUpdate", "R2.LateUpdate"};
    // Only matches part of an entry, so "Update" selects the LateUpdate entries too and one
    // comparison covers both passes.
    EXPECT_EQ(Only(journal, "Update"), both);
    // A component switched off and on again, and one destroyed, keep the others' order.
    l2.GetComponent<LateOnly>()->SetEnabled(false);
    l2.GetComponent<LateOnly>()->SetEnabled(true);
    // Root objects are listed in creation order, Q1 before L1, so index 1 is L1 and its LateUpdate
    // is missing from the last expectation.
    Destroy(*runtime.Scenes().ActiveScene().RootObjects()[1]);
    // Destruction waits for the end of a frame, so this one carries it out and the next, with a
    // cleared journal, is the one measured.
    runtime.Frame();
    journal.clear();
    runtime.Frame();
    // L2 still comes between R1 and R2: switching a component off and on does not send it to the
    // back of the order.
    EXPECT_EQ(Only(journal, "Update"), (Journal{"R1.Update", "D1.Update", "D2.Update", "R2.Update", "R1.LateUpdate",
                                                "L2.LateUpdate", "R2.LateUpdate"}));
}

TEST_F(LifecycleFixture, InactiveObjectIsCreatedOnlyWhenFirstActivated) {
    GameObject& object = runtime.CreateGameObject("Sleeper");
    // Must come before AddComponent, which on an active object would run OnCreate at once.
    object.SetActive(false);
    object.AddComponent<Recorder>(journal);
    runtime.Frame();
    EXPECT_TRUE(journal.empty());
    object.SetActive(true);
    // Activation itself makes both calls, without waiting for a frame.
    EXPECT_EQ(journal, (Journal{"Sleeper.OnCreate", "Sleeper.OnEnable"}));
    // Going off and on again before the first frame repeats OnDisable and OnEnable, but OnCreate
    // is not repeated and Start still comes once.
    object.SetActive(false);
    object.SetActive(true);
    runtime.Frame();
    EXPECT_EQ(journal, (Journal{"Sleeper.OnCreate", "Sleeper.OnEnable", "Sleeper.OnDisable", "Sleeper.OnEnable",
                                     "Sleeper.Start", "Sleeper.Update", "Sleeper.LateUpdate"}));
}

TEST_F(LifecycleFixture, DeactivatingAParentDisablesItsChildrenAndStopsTheirUpdates) {
    GameObject& parent = runtime.CreateGameObject("P");
    GameObject& child = runtime.Scenes().ActiveScene().CreateGameObject("C", &parent.GetTransform());
    child.AddComponent<Recorder>(journal);
    runtime.Frame();
    journal.clear();
    parent.SetActive(false);
    // ActiveInHierarchy takes the parents into account, while ActiveSelf is the child's own
    // switch, which nobody touched.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    runtime.Frame();
    EXPECT_EQ(journal, (Journal{"C.OnDisable"}));
}

TEST_F(LifecycleFixture, DestroyIsDeferredToTheEndOfTheFrameChildrenFirst) {
    GameObject& parent = runtime.CreateGameObject("P");
    parent.AddComponent<Recorder>(journal);
    GameObject& child = runtime.Scenes().ActiveScene().CreateGameObject("C", &parent.GetTransform());
    child.AddComponent<Recorder>(journal);
    runtime.Frame();
    journal.clear();

    // Destroyed from inside a frame (a component's Update): still there for the rest of the frame.
    struct Killer : Component {
        Ref<GameObject> victim;
        bool sawVictimAfterDestroy = false;
        void Update() override {
            // The handle is empty until the test sets it and turns false again once the object is
            // gone, so Destroy is called on a live object only.
            if (!victim) return;
            Destroy(*victim);
            sawVictimAfterDestroy = victim.IsValid();
        }
    };
    auto& killer = runtime.CreateGameObject("K").AddComponent<Killer>();
    runtime.Frame();  // the killer starts
    journal.clear();
    // Set between frames, after the killer has started, so that the destruction is requested in
    // the Update of the next frame.
    killer.victim = parent;
    runtime.Frame();
    EXPECT_TRUE(killer.sawVictimAfterDestroy);
    // The killer was created last, so P and C have already updated when it acts. It is their
    // LateUpdate entries that prove the victims live on after Destroy; then the child is taken
    // down completely before its parent.
    EXPECT_EQ(journal, (Journal{"P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate", "C.OnDisable",
                                     "C.OnDestroy", "P.OnDisable", "P.OnDestroy"}));
    EXPECT_FALSE(killer.victim.IsValid());
}

TEST_F(LifecycleFixture, DestroyingAComponentLeavesItsObject) {
    GameObject& object = runtime.CreateGameObject("O");
    Recorder& recorder = object.AddComponent<Recorder>(journal);
    Ref<Recorder> ref(recorder);
    runtime.Destroy(recorder);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr) << "a component queued for destruction is not found";
    runtime.Frame();
    EXPECT_FALSE(ref.IsValid());
    EXPECT_TRUE(object.IsAlive());
    EXPECT_TRUE(object.Components().empty());
    // The component was destroyed before its first frame, so there is no Start, yet OnDisable
    // still balances the earlier OnEnable.
    EXPECT_EQ(journal, (Journal{"O.OnCreate", "O.OnEnable", "O.OnDisable", "O.OnDestroy"}));
}

TEST_F(LifecycleFixture, DisabledComponentGetsNoStartUntilEnabled) {
    GameObject& object = runtime.CreateGameObject("O");
    Recorder& recorder = object.AddComponent<Recorder>(journal);
    recorder.SetEnabled(false);
    runtime.Frame();
    EXPECT_EQ(journal, (Journal{"O.OnCreate", "O.OnEnable", "O.OnDisable"}));
    journal.clear();
    recorder.SetEnabled(true);
    runtime.Frame();
    // Start was postponed and not lost: it follows the first enabled frame's OnEnable and precedes
    // Update.
    EXPECT_EQ(journal, (Journal{"O.OnEnable", "O.Start", "O.Update", "O.LateUpdate"}));
}

// Deactivates its object from its own OnCreate.
struct SelfSleeper : Recorder {
    using Recorder::Recorder;
    void OnCreate() override {
        Recorder::OnCreate();
        GetGameObject().SetActive(false);
    }
};

// Every way a component can be switched on honours the same rule: nothing queued for destruction,
// and nothing whose object went inactive in its OnCreate, gets OnEnable.
TEST_F(LifecycleFixture, NothingOnItsWayOutOrAsleepIsEnabled) {
    struct Case {
        const char* what;
        // Runs on a fresh, active object before the frame that carries out any queued destruction.
        std::function<void(GameObject&)> act;
        Journal expected;
    };
    const Case cases[] = {
        {"added to an object queued for destruction",
         [&](GameObject& o) {
             Destroy(o);
             // The component is still created and later destroyed, but as it was never enabled it
             // gets no OnDisable either.
             o.AddComponent<Recorder>(journal);
         },
         {"O.OnCreate", "O.OnDestroy"}},
        {"activated after its object was queued for destruction",
         [&](GameObject& o) {
             o.SetActive(false);
             o.AddComponent<Recorder>(journal);
             Destroy(o);
             // This activation triggers the first OnCreate, but the queued destruction holds back
             // OnEnable.
             o.SetActive(true);
         },
         {"O.OnCreate", "O.OnDestroy"}},
        {"switched on after it was queued for destruction",
         [&](GameObject& o) {
             // Added to an active object, it is enabled straight away, which accounts for the one
             // OnEnable and OnDisable pair. The last SetEnabled(true) must add nothing.
             Recorder& r = o.AddComponent<Recorder>(journal);
             r.SetEnabled(false);
             Destroy(r);
             r.SetEnabled(true);
         },
         {"O.OnCreate", "O.OnEnable", "O.OnDisable", "O.OnDestroy"}},
        {"whose OnCreate deactivated its object",
         [&](GameObject& o) { o.AddComponent<SelfSleeper>(journal); },
         {"O.OnCreate"}},
    };
    for (const Case& c : cases) {
        journal.clear();
        GameObject& object = runtime.CreateGameObject("O");
        // The first two cases destroy the object during the frame, so the plain reference may not
        // be used afterwards; the handle tells whether it still exists.
        const Ref<GameObject> handle(object);
        c.act(object);
        runtime.Frame();
        EXPECT_EQ(journal, c.expected) << c.what;
        // Removes the object in the cases where it survives, so that the next case starts without
        // it. The frame below completes this, and its entries are cleared at the top of the loop.
        if (handle) Destroy(*handle.Get());
        runtime.Frame();
    }
}

TEST_F(LifecycleFixture, QuitTellsEveryComponentAndTeardownDestroysEverything) {
    {
        // A separate runtime in its own block, so that its destructor has run by the time the
        // journal is checked. Quit and that destructor together must give the three entries in
        // this order.
        Runtime local;
        local.CreateGameObject("Q").AddComponent<Recorder>(journal);
        local.Frame();
        journal.clear();
        local.Quit();
    }
    EXPECT_EQ(journal, (Journal{"Q.OnApplicationQuit", "Q.OnDisable", "Q.OnDestroy"}));
}

}  // namespace
}  // namespace Engine::Testing
