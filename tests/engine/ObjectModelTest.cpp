/*
 * Checks how objects, components and scenes are found, destroyed and replaced at run time. Handles
 * and lookups are tested with small components that share the interface IWrapLike, so that
 * searches by interface, by base and by exact type can be compared. The scene tests feed scenes
 * built in code to the scene manager and run frames until a load is done, then read the journal
 * that Recorder components fill, the log and the active scene. Both destruction and successful
 * scene changes take effect in a later Frame().
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"

namespace Engine::Testing {
namespace {

// Not derived from Component, so finding a component by it takes a cast across the two bases
// rather than an upcast.
struct IWrapLike {
    virtual ~IWrapLike() = default;
    virtual int Tapes() const = 0;
};
struct ZoneA : Component, IWrapLike {
    int Tapes() const override { return 1; }
};
struct ZoneB : Component, IWrapLike {
    int Tapes() const override { return 2; }
};
struct Plain : Component {};
// Final, and two steps below the interface, so one object of it must be found as Sealed, as ZoneA
// and as IWrapLike.
struct Sealed final : ZoneA {};

TEST(RefTest, ReadsAbsentOnceTheTargetIsDestroyedAndComparesLikeEngineObjects) {
    Runtime runtime;
    GameObject& object = runtime.CreateGameObject("Target");
    ZoneA& zone = object.AddComponent<ZoneA>();
    Ref<GameObject> objectRef(object);
    Ref<ZoneA> zoneRef(zone);
    // The handle is made from a pointer to the IWrapLike part, whose type knows nothing of
    // Component, and must still notice that the object is destroyed.
    Ref<IWrapLike> interfaceRef(static_cast<IWrapLike*>(&zone));
    Ref<Transform> transformRef(object.GetTransform());
    Ref<Component> baseRef = zoneRef;

    EXPECT_EQ(interfaceRef->Tapes(), 1);
    EXPECT_TRUE(baseRef == zoneRef);
    EXPECT_FALSE(objectRef == nullptr);

    runtime.Destroy(object);
    EXPECT_TRUE(objectRef.IsValid()) << "destruction waits for the end of the frame";
    runtime.Frame();
    for (bool valid : {objectRef.IsValid(), zoneRef.IsValid(), interfaceRef.IsValid(), transformRef.IsValid()})
        EXPECT_FALSE(valid);
    EXPECT_EQ(zoneRef.Get(), nullptr);
    EXPECT_TRUE(zoneRef == nullptr);
    EXPECT_TRUE(zoneRef == Ref<ZoneA>()) << "a destroyed target equals an empty handle";

    // The slot is reused by a new object: the old handle must not see it.
    GameObject& other = runtime.CreateGameObject("Other");
    EXPECT_FALSE(objectRef.IsValid());
    EXPECT_FALSE(objectRef == Ref<GameObject>(other));
}

// Root R (ZoneA) with children C1 (inactive, ZoneB) and C2 (ZoneB), C1 having child G (ZoneA).
struct LookupFixture : ::testing::Test {
    Runtime runtime;
    GameObject* r;
    GameObject* c1;
    GameObject* c2;
    GameObject* g;
    void SetUp() override {
        Scene& scene = runtime.Scenes().ActiveScene();
        r = &scene.CreateGameObject("R");
        // Plain is no IWrapLike, so R does not turn up in the interface searches and only its
        // descendants do.
        r->AddComponent<Plain>();
        c1 = &scene.CreateGameObject("C1", &r->GetTransform());
        c1->AddComponent<ZoneB>();
        g = &scene.CreateGameObject("G", &c1->GetTransform());
        g->AddComponent<ZoneA>();
        c2 = &scene.CreateGameObject("C2", &r->GetTransform());
        c2->AddComponent<ZoneB>();
        // Done last, when the tree is complete. G is not switched off itself but lies below an
        // inactive parent, which is enough to hide it from searches that skip inactive objects.
        c1->SetActive(false);
    }
    std::string Owners(const std::vector<IWrapLike*>& found) {
        std::string names;
        // A cast from one base to the other, which works because every IWrapLike here is also a
        // Component; with anything else it would give null and the call would fail.
        for (IWrapLike* w : found) names += dynamic_cast<Component*>(w)->GetGameObject().Name() + " ";
        return names;
    }
};

TEST_F(LookupFixture, InterfaceLookupsWalkTheHierarchyInOrder) {
    std::vector<IWrapLike*> found;
    r->GetComponentsInChildren<IWrapLike>(found);
    EXPECT_EQ(Owners(found), "C2 ");
    found.clear();
    r->GetComponentsInChildren<IWrapLike>(found, true);
    EXPECT_EQ(Owners(found), "C1 G C2 ") << "depth first, in child order";

    EXPECT_EQ(r->GetComponentInChildren<IWrapLike>()->Tapes(), 2);
    EXPECT_EQ(g->GetComponentInParent<ZoneB>(), nullptr) << "inactive parents are skipped";
    EXPECT_EQ(g->GetComponentInParent<ZoneB>(true), c1->GetComponent<ZoneB>());
    EXPECT_EQ(c2->GetComponentInParent<Plain>(), r->GetComponent<Plain>());
    // C1 comes first in the tree but is inactive, so C2 is found; once C1 is active again the
    // order of the tree decides.
    EXPECT_EQ(runtime.FindFirstObjectOfType<IWrapLike>(), c2->GetComponent<IWrapLike>());
    c1->SetActive(true);
    EXPECT_EQ(runtime.FindFirstObjectOfType<IWrapLike>(), c1->GetComponent<IWrapLike>());
}

// A final type is found by its exact type, any other by a cast: both ways find the same component,
// whether the type is this file's or an engine library's, and never a component of another type.
TEST_F(LookupFixture, FinalTypesAndTheirBasesFindTheSameComponent) {
    GameObject& object = runtime.Scenes().ActiveScene().CreateGameObject("S", &r->GetTransform());
    EXPECT_EQ(object.GetComponent<Sealed>(), nullptr);
    // Plain comes before Sealed on the object, so a lookup that just took the first component
    // would fail.
    object.AddComponent<Plain>();
    Sealed& sealed = object.AddComponent<Sealed>();
    EXPECT_EQ(object.GetComponent<Sealed>(), &sealed);
    EXPECT_EQ(object.GetComponent<ZoneA>(), &sealed);
    EXPECT_EQ(object.GetComponent<IWrapLike>(), &sealed);
    EXPECT_EQ(object.GetComponent<Canvas>(), nullptr);
    Canvas& canvas = object.AddComponent<Canvas>();
    EXPECT_EQ(object.GetComponent<Canvas>(), &canvas);
    EXPECT_EQ(r->GetComponentInChildren<Canvas>(), &canvas);
    EXPECT_EQ(c2->GetComponent<Sealed>(), nullptr) << "a ZoneB is no Sealed";
}

TEST_F(LookupFixture, TextFormNamesObjectAndFullType) {
    // The name is the full one with namespaces, so moving ZoneB to another namespace changes the
    // expected text.
    EXPECT_EQ(c2->GetComponent<ZoneB>()->ToString(), "C2 (Engine::Testing::(anonymous namespace)::ZoneB)");
    EXPECT_EQ(r->ToString(), "R (Engine::GameObject)");
    // An inactive child keeps its place among its siblings.
    EXPECT_EQ(c1->GetTransform().SiblingIndex(), 0);
    EXPECT_EQ(c2->GetTransform().SiblingIndex(), 1);
}

TEST(SceneLoadTest, AsyncLoadCompletesLaterReplacesTheSceneAndKeepsPersistentObjects) {
    // The journal and the source come before the runtime, so they are destroyed after it and
    // outlive its objects.
    Journal journal;
    FunctionSceneSource source;
    Runtime runtime;
    source.Add("A", [&](Scene& s) { s.CreateGameObject("InA").AddComponent<Recorder>(journal); });
    source.Add("B", [&](Scene& s) { s.CreateGameObject("InB").AddComponent<Recorder>(journal); });
    runtime.Scenes().SetSource(&source);
    runtime.Scenes().SetBuildList(source.Names());
    std::vector<std::string> loaded;
    runtime.Scenes().AddSceneLoadedListener([&](Scene& scene, LoadSceneMode) { loaded.push_back(scene.Name()); });

    runtime.Scenes().LoadScene("A");
    runtime.Frame();
    GameObject& keeper = runtime.CreateGameObject("Keeper");
    keeper.AddComponent<Recorder>(journal);
    runtime.DontDestroyOnLoad(keeper);
    runtime.Frame();
    // From here on the journal holds only what the switch from A to B causes.
    journal.clear();

    runtime.Scenes().SetAsyncLoadFrames(3);
    auto operation = runtime.Scenes().LoadSceneAsync(1);
    int framesUntilDone = 0;
    while (!operation->IsDone() && framesUntilDone < 10) {
        runtime.Frame();
        ++framesUntilDone;
    }
    EXPECT_EQ(framesUntilDone, 3);
    EXPECT_TRUE(operation->Succeeded());
    EXPECT_EQ(runtime.Scenes().ActiveScene().Name(), "B");
    EXPECT_EQ(runtime.Scenes().ActiveScene().BuildIndex(), 1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(keeper.IsAlive());
    EXPECT_EQ(Only(journal, "InA.On"), (Journal{"InA.OnDisable", "InA.OnDestroy"}));
    EXPECT_EQ(Only(journal, "InB.On"), (Journal{"InB.OnCreate", "InB.OnEnable"}));
    EXPECT_TRUE(Only(journal, "Keeper.On").empty()) << "a persistent object is not unloaded";
}

TEST(SceneLoadTest, UnknownOrBrokenScenesFailClearlyAndLeaveTheOpenScene) {
    FunctionSceneSource source;
    Runtime runtime;
    source.Add("Good", [](Scene& s) { s.CreateGameObject("Here"); });
    source.Add("Broken", [](Scene&) {});
    runtime.Scenes().SetSource(&source);
    runtime.Scenes().SetBuildList({"Good", "Broken"});
    runtime.Scenes().LoadScene("Good");
    runtime.Frame();

    LogCapture log;
    auto unknown = runtime.Scenes().LoadSceneAsync("Nowhere");
    EXPECT_TRUE(unknown->IsDone()) << "an unknown scene is done at once";
    EXPECT_FALSE(unknown->Succeeded());
    EXPECT_EQ(log.Count(LogLevel::Error, "'Nowhere': it is not in the build list"), 1);
    auto badIndex = runtime.Scenes().LoadSceneAsync(7);
    EXPECT_TRUE(badIndex->IsDone());
    EXPECT_EQ(log.Count(LogLevel::Error, "build index 7"), 1);

    // A scene the source cannot build: the open scene stays as it was.
    struct Refuses : ISceneSource {
        bool BuildScene(const std::string&, Scene& scene) override {
            // The object is made before the refusal, so the test can tell whether a half-built
            // scene is thrown away.
            scene.CreateGameObject("HalfBuilt");
            return false;
        }
    } refuses;
    runtime.Scenes().SetSource(&refuses);
    auto broken = runtime.Scenes().LoadSceneAsync("Broken");
    // Broken is in the build list, so this load gets past the check that stopped Nowhere and fails
    // only when the source refuses to build it.
    runtime.Frame();
    EXPECT_TRUE(broken->IsDone());
    EXPECT_FALSE(broken->Succeeded());
    EXPECT_EQ(runtime.Scenes().ActiveScene().Name(), "Good");
    ASSERT_EQ(runtime.Scenes().ActiveScene().RootObjects().size(), 1u);
    EXPECT_EQ(runtime.Scenes().ActiveScene().RootObjects()[0]->Name(), "Here");
}

}  // namespace
}  // namespace Engine::Testing
