/*
 * Loads scenes, prefabs and settings assets from JSON folders through a real Runtime, then checks
 * the objects that come out, the errors logged and what is left after a failed load. The loading
 * tests share one path: assign Runtime::Content(), attach a ContentSceneSource to the scene
 * manager, request a scene, then run a frame, because the load takes effect there. The small
 * registered types supply the fields and references, and some of their OnCreate methods write to
 * one journal shared by the whole process, so a test clears it before relying on it. GoodScene
 * tests read a fixture folder in the source tree; the later loading tests write their own folders
 * under the test temp directory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/content/ContentSceneSource.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine::Testing {
namespace {

// Test-only types, shaped like the game's: an interface, records, an enum, a settings asset,
// components with references of every kind, a base class with fields, bindable methods.

std::vector<std::string>& CreateJournal() {
    // Built on the first call and kept until the process ends, so entries from one test are still
    // there in the next. Tests that compare the journal clear it first.
    static std::vector<std::string> journal;
    return journal;
}

// Content may give a value by name or by number. The names come from the table registered further
// down, so a new value needs an entry there too.
enum class BodyPart { HEAD, BODY, LEGS };

// A record held by value inside lists. A member left out of the JSON is no error: the bad-content
// table has a list that starts with {} and expects a complaint only about its second entry.
struct Attack {
    float damage = 0;
    BodyPart part = BodyPart::BODY;
    static void Describe(TypeBuilder<Attack>& type) { type.Field("damage", &Attack::damage).Field("part", &Attack::part); }
};

// Held through shared_ptr by both Walker and Zone, which lets a test prove that two components
// naming the same asset get the same object and not two equal copies.
class Rules : public Asset {
public:
    int lives = 0;
    std::vector<Attack> attacks;
    LayerMask ground;
    static void Describe(TypeBuilder<Rules>& type) {
        type.Field("lives", &Rules::lives).Field("attacks", &Rules::attacks).Field("ground", &Rules::ground);
    }
};

// Has no fields and no Describe. It serves the bad case where a Rules field names an asset that
// exists but has the wrong type.
class OtherRules : public Asset {};

// Not a Component and not registered here. A Ref<IWrapTarget> must therefore be filled by finding
// a component on the target object that implements it, as Zone does.
struct IWrapTarget {
    virtual ~IWrapTarget() = default;
    virtual int Tapes() const = 0;
};

// Has two polymorphic bases, so a pointer to its IWrapTarget part need not hold the same address
// as the Zone pointer. Reference lookup has to convert between them properly, and the tests cast
// before they compare.
class Zone : public Component, public IWrapTarget {
public:
    int Tapes() const override { return _tapes; }
    // The entry carries the field's value as well as the object's name. "Zone:7" thus shows both
    // that OnCreate ran and that _tapes was already 7 by then; a field set too late would give
    // "Zone:0".
    void OnCreate() override { CreateJournal().push_back(GetGameObject().Name() + ":" + std::to_string(_tapes)); }
    std::shared_ptr<Rules> _rules;
    // Being a member, Describe can take the address of the private _tapes, so a field needs no
    // public access to be filled from content.
    static void Describe(TypeBuilder<Zone>& type) { type.Field("_tapes", &Zone::_tapes).Field("_rules", &Zone::_rules); }

private:
    int _tapes = 0;
};

// Add is the one thing described. count cannot be named in a scene file, and a binding to another
// method such as "Counter.Reset" must be refused.
class Counter : public Component {
public:
    int count = 0;
    void Add() { ++count; }
    static void Describe(TypeBuilder<Counter>& type) { type.Method("Add", &Counter::Add); }
};

class Mover : public Component {
public:
    float _speed = 0;
    static void Describe(TypeBuilder<Mover>& type) { type.Field("_speed", &Mover::_speed); }
};

// Checks inheritance in both directions: _speed must arrive through the base's description, and a
// reference that asks for a Mover must accept a Runner.
class Runner : public Mover {
public:
    float _boost = 0;
    Ref<Zone> _zone;
    // Left out of Describe on purpose of the check: its value can come only from the copy in
    // OnCreate, so it shows what _zone held at that moment and not what it holds later.
    Ref<Zone> _zoneAtCreate;
    void OnCreate() override {
        _zoneAtCreate = _zone;
        CreateJournal().push_back("Runner");
    }
    static void Describe(TypeBuilder<Runner>& type) {
        // Base<Mover>() brings in the fields Mover describes. Without it "_speed" would not be
        // among the fields Runner describes.
        type.Base<Mover>().Field("_boost", &Runner::_boost).Field("_zone", &Runner::_zone);
    }
};

// Gathers the field kinds content can fill: references to a transform, an object, an interface and
// components, a shared asset, a list of records, an enum, plain values and method bindings, alone
// and in lists.
class Walker : public Component {
public:
    Ref<Transform> _path;
    Ref<GameObject> _target;
    std::vector<Ref<IWrapTarget>> _zones;
    Ref<Zone> _mainZone;
    Ref<Mover> _mover;
    std::shared_ptr<Rules> _rules;
    std::vector<Attack> _attacks;
    BodyPart _part = BodyPart::HEAD;
    std::string _label;
    Color _tint;
    LayerMask _ground;
    MethodBinding _onDone;
    std::vector<MethodBinding> _onClick;

    // What OnCreate saw: the fields must be set by then.
    int zonesAtCreate = -1;
    // Starts at -1, a count no zone in the fixture reports. If it is still -1 after the load,
    // OnCreate did not run, the list was too short or its second reference was empty.
    int secondZoneTapesAtCreate = -1;
    bool rulesAtCreate = false;

    void OnCreate() override {
        zonesAtCreate = int(_zones.size());
        // The size is tested before the index, and the reference before it is followed, so a
        // half-filled list leaves the -1 in place for the test to report instead of crashing in
        // OnCreate.
        if (zonesAtCreate > 1 && _zones[1]) secondZoneTapesAtCreate = _zones[1]->Tapes();
        rulesAtCreate = _rules != nullptr;
        CreateJournal().push_back("Walker");
    }
    static void Describe(TypeBuilder<Walker>& type) {
        type.Field("_path", &Walker::_path)
            .Field("_target", &Walker::_target)
            .Field("_zones", &Walker::_zones)
            .Field("_mainZone", &Walker::_mainZone)
            .Field("_mover", &Walker::_mover)
            .Field("_rules", &Walker::_rules)
            .Field("_attacks", &Walker::_attacks)
            .Field("_part", &Walker::_part)
            .Field("_label", &Walker::_label)
            .Field("_tint", &Walker::_tint)
            .Field("_ground", &Walker::_ground)
            .Field("_onDone", &Walker::_onDone)
            .Field("_onClick", &Walker::_onClick);
    }
};

namespace A {
// Shares its last name with B::Twin below. "Twin" alone is therefore ambiguous, while "A::Twin"
// still picks out one type.
struct Twin : Component {};
}  // namespace A
namespace B {
struct Twin : Component {};
}  // namespace B

// Ties the names used in JSON to the values. A name outside this table, such as "ARM" in the bad
// cases, must be reported.
TAPEWISE_REGISTER_ENUM(BodyPart, {{"HEAD", BodyPart::HEAD}, {"BODY", BodyPart::BODY}, {"LEGS", BodyPart::LEGS}});
TAPEWISE_REGISTER_RECORD(Attack);
TAPEWISE_REGISTER_ASSET(Rules);
TAPEWISE_REGISTER_ASSET(OtherRules);
TAPEWISE_REGISTER_COMPONENT(Zone);
TAPEWISE_REGISTER_COMPONENT(Counter);
TAPEWISE_REGISTER_COMPONENT(Mover);
TAPEWISE_REGISTER_COMPONENT(Runner);
TAPEWISE_REGISTER_COMPONENT(Walker);
TAPEWISE_REGISTER_COMPONENT(A::Twin);
TAPEWISE_REGISTER_COMPONENT(B::Twin);

const std::string FIXTURES = std::string(TAPEWISE_SOURCE_DIR) + "/tests/engine/fixtures/content";

// Returns the first object with the name in visiting order, or null if there is none. Inactive
// objects are visited as well: the tests find "Zone A" this way although it is switched off.
GameObject* FindByName(Scene& scene, const std::string& name) {
    GameObject* found = nullptr;
    scene.ForEachObject([&](GameObject& object) {
        // The walk cannot be stopped early, so the test on found keeps a later object of the same
        // name from replacing the first.
        if (!found && object.Name() == name) found = &object;
    });
    return found;
}

// The fixture scene, loaded through a runtime like the game loads its scenes.
struct GoodScene : ::testing::Test {
    // Must stay above source: members are initialised in declaration order and source is built
    // from runtime.Content(). Destruction runs the other way, so source goes first.
    Runtime runtime;
    ContentSceneSource source{runtime.Content()};
    Scene* scene = nullptr;

    // The order matters: the journal is emptied before anything can be created, and the folder is
    // assigned before Attach and the load request. A failed ASSERT here makes googletest skip the
    // test body, so the bodies can rely on scene being set.
    void SetUp() override {
        CreateJournal().clear();
        runtime.Content() = FIXTURES;
        ASSERT_TRUE(source.Attach(runtime.Scenes()));
        runtime.Scenes().LoadScene("Good");
        EXPECT_TRUE(CreateJournal().empty()) << "nothing is built or created before the frame";
        runtime.Frame();
        // Can be taken only after the frame, since LoadScene merely requests the load and the new
        // scene becomes the active one during Frame().
        scene = &runtime.Scenes().ActiveScene();
        ASSERT_EQ(scene->Name(), "Good");
    }
    // The name must be one the fixture scene contains. Use FindByName where a missing object is a
    // valid outcome.
    GameObject& Object(const std::string& name) {
        GameObject* object = FindByName(*scene, name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
};

TEST_F(GoodScene, ObjectsHierarchyAndTransformsComeFromTheFile) {
    GameObject& walker = Object("Walker");
    EXPECT_EQ(walker.Tag(), "Player");
    EXPECT_EQ(walker.Layer(), 3);
    EXPECT_EQ(walker.GetTransform().LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(walker.GetTransform().LocalScale(), Vector3(2));
    // Compared by the angle between the two rotations, because quaternion components carry
    // rounding error and q and -q describe the same rotation.
    EXPECT_LT(Math::Angle(walker.GetTransform().LocalRotation(), Math::Euler({0, 90, 0})), 0.01f);

    // The path comes after its children in the file; children keep file order.
    Transform& path = Object("Path").GetTransform();
    // Fatal, because the next lines index children 0 and 1.
    ASSERT_EQ(path.ChildCount(), 2);
    EXPECT_EQ(path.GetChild(0).GetGameObject().Name(), "Enemy 1");
    EXPECT_EQ(path.GetChild(1).GetGameObject().Name(), "Zone A");
    EXPECT_FALSE(path.GetChild(1).GetGameObject().ActiveSelf());
    EXPECT_FALSE(Object("Counter").GetComponent<Counter>()->Enabled());

    // The instance: the scene's name and position on the prefab's root, the prefab's child under it.
    GameObject& enemy = Object("Enemy 1");
    EXPECT_EQ(enemy.GetTransform().LocalPosition(), Vector3(5, 0, 0));
    ASSERT_EQ(enemy.GetTransform().ChildCount(), 1);
    EXPECT_EQ(enemy.GetTransform().GetChild(0).GetGameObject().Name(), "Zone");
}

TEST_F(GoodScene, FieldsAndReferencesAreSetBeforeOnCreate) {
    Walker& walker = *Object("Walker").GetComponent<Walker>();
    GameObject& enemy = Object("Enemy 1");
    Zone* zoneA = Object("Zone A").GetComponent<Zone>();
    // Reached through the instance's root and not by name, so it is certain to be the zone inside
    // this instance.
    Zone* enemyZone = enemy.GetTransform().GetChild(0).GetGameObject().GetComponent<Zone>();

    // Counts the empty third entry too. A null in the list keeps its slot, so indexes in the
    // component match those in the file.
    EXPECT_EQ(walker.zonesAtCreate, 3);
    EXPECT_EQ(walker.secondZoneTapesAtCreate, 7) << "the scene's override of the prefab's 1, seen in OnCreate";
    EXPECT_TRUE(walker.rulesAtCreate);

    EXPECT_EQ(walker._path.Get(), &Object("Path").GetTransform());
    EXPECT_EQ(walker._target.Get(), &enemy);
    ASSERT_EQ(walker._zones.size(), 3u);
    // The cast moves the pointer to Zone's IWrapTarget part, so both sides have the same type and
    // address when they are compared.
    EXPECT_EQ(walker._zones[0].Get(), static_cast<IWrapTarget*>(zoneA)) << "an interface found from a plain #id";
    EXPECT_EQ(walker._zones[1].Get(), static_cast<IWrapTarget*>(enemyZone));
    EXPECT_FALSE(walker._zones[2].IsValid());
    EXPECT_EQ(walker._mainZone.Get(), zoneA);
    EXPECT_EQ(walker._mover.Get(), enemy.GetComponent<Runner>()) << "#id:Mover finds a Runner, which is a Mover";

    // Records, enums by name and by number, colours, masks.
    ASSERT_EQ(walker._attacks.size(), 2u);
    EXPECT_FLOAT_EQ(walker._attacks[0].damage, 1.5f);
    EXPECT_EQ(walker._attacks[0].part, BodyPart::HEAD);
    EXPECT_EQ(walker._attacks[1].part, BodyPart::LEGS);
    EXPECT_EQ(walker._part, BodyPart::BODY);
    EXPECT_EQ(walker._label, "hello");
    // The second channel is 128 of 255, about 0.502. The comparison is exact, so the loader has to
    // arrive at the very same float.
    EXPECT_EQ(walker._tint, (Color{1, 128 / 255.0f, 0, 1}));
    // 0b1001 has bits 0 and 3 set, which is the mask for layers 0 and 3. The asset's mask checked
    // below is 5, or 0b101: layers 0 and 2.
    EXPECT_EQ(walker._ground.value, 0b1001u);

    // The base class's field and a reference inside the prefab, resolved inside its instance.
    Runner& runner = *enemy.GetComponent<Runner>();
    EXPECT_FLOAT_EQ(runner._speed, 3);
    EXPECT_FLOAT_EQ(runner._boost, 1.5f);
    // Read from the copy made in OnCreate, so this proves that the prefab's inner reference was
    // resolved before the call and not patched in afterwards.
    EXPECT_EQ(runner._zoneAtCreate.Get(), enemyZone);

    // One asset, shared.
    ASSERT_NE(walker._rules, nullptr);
    // shared_ptr equality compares addresses, so equal contents in two separate objects would fail
    // here.
    EXPECT_EQ(walker._rules, zoneA->_rules);
    EXPECT_EQ(walker._rules->lives, 3);
    ASSERT_EQ(walker._rules->attacks.size(), 1u);
    EXPECT_EQ(walker._rules->attacks[0].part, BodyPart::LEGS);
    EXPECT_EQ(walker._rules->ground.value, 5u);
    EXPECT_EQ(walker._rules->ToString(), "Rules (" + std::string(TypeNameOf<Rules>()) + ")");
    EXPECT_EQ(source.LoadAsset("Rules"), walker._rules) << "loaded once per content folder";

    // Hierarchy order; Zone A is inactive, so its OnCreate waits.
    EXPECT_EQ(CreateJournal(), (std::vector<std::string>{"Walker", "Runner", "Zone:7"}));
}

// Follows a binding through its target's life. _onDone and the entries of _onClick reach
// Counter.Add three times in total, although the Counter component is disabled in the scene file,
// so being disabled does not block a bound call.
TEST_F(GoodScene, BoundMethodsCallTheirComponentAndGoQuietWhenItIsGone) {
    Walker& walker = *Object("Walker").GetComponent<Walker>();
    Counter& counter = *Object("Counter").GetComponent<Counter>();
    walker._onDone.Invoke();
    InvokeAll(walker._onClick);
    EXPECT_EQ(counter.count, 3);

    // The frame lets the destruction finish before the binding is used again. The counter
    // reference above must not be touched after it.
    Destroy(Object("Counter"));
    runtime.Frame();
    // Started after the destruction, so it records only what the two calls below log. Two calls on
    // the dead target must give one warning, which keeps a repeated event from flooding the log.
    LogCapture log;
    walker._onDone.Invoke();
    walker._onDone.Invoke();
    EXPECT_EQ(log.Count(LogLevel::Warning, "Counter: Counter.Add"), 1) << log.Entries().size();
    MethodBinding().Invoke();  // an empty binding does nothing
}

TEST_F(GoodScene, InstantiateSetsEveryFieldBeforeOnCreateRunsOnceInHierarchyOrder) {
    Transform& path = Object("Path").GetTransform();
    // Loading the scene already wrote its three entries. They have to go, or the comparison below
    // would include them.
    CreateJournal().clear();
    GameObject* enemy = source.Instantiate("Enemy", Vector3(0, 0, 9), Quaternion(1, 0, 0, 0), &path);
    ASSERT_NE(enemy, nullptr);
    // "Zone:1" is the prefab's own value. The 7 seen in the scene's instance was an override
    // belonging to that instance and must not leak into the prefab.
    EXPECT_EQ(CreateJournal(), (std::vector<std::string>{"Runner", "Zone:1"})) << "inside the call, parent first";
    EXPECT_TRUE(enemy->ActiveInHierarchy());
    EXPECT_EQ(&enemy->GetTransform().Parent()->GetGameObject(), &path.GetGameObject());
    EXPECT_EQ(enemy->GetTransform().Position(), Vector3(0, 0, 9));

    Runner& runner = *enemy->GetComponent<Runner>();
    Zone* ownZone = enemy->GetTransform().GetChild(0).GetGameObject().GetComponent<Zone>();
    EXPECT_EQ(runner._zoneAtCreate.Get(), ownZone) << "the new instance's own zone, not the scene's instance's";
    EXPECT_FLOAT_EQ(runner._speed, 3);
    // Creation already ran inside Instantiate. This frame checks that the regular update does not
    // run OnCreate a second time, so the journal must still hold two entries.
    runtime.Frame();
    EXPECT_EQ(CreateJournal().size(), 2u);

    // Without a parent: a root of the active scene.
    GameObject* root = source.Instantiate("Enemy");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetTransform().Parent(), nullptr);
    EXPECT_EQ(&root->GetScene(), scene);
}

// Game code asks the engine, which asks the running scenes' source: placed or not, under a parent
// or not; scenes from a source without prefabs make nothing and say so.
TEST_F(GoodScene, TheEngineMakesInstancesFromTheRunningScenesSource) {
    // No new scene is loaded in this test, so path stays valid even after the scene manager's
    // source is swapped further down.
    Transform& path = Object("Path").GetTransform();
    GameObject* placed = Engine::Instantiate("Enemy", Vector3(0, 0, 9), Quaternion(1, 0, 0, 0), &path);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(&placed->GetTransform().Parent()->GetGameObject(), &path.GetGameObject());
    EXPECT_EQ(placed->GetTransform().Position(), Vector3(0, 0, 9));
    EXPECT_NE(placed->GetComponent<Runner>(), nullptr);

    GameObject* root = Engine::Instantiate("Enemy");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetTransform().Parent(), nullptr);
    EXPECT_EQ(&root->GetScene(), scene);

    // One capture serves the three failures below. Their messages differ, so each count can still
    // be exactly 1.
    LogCapture log;
    EXPECT_EQ(Engine::Instantiate("Nope"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Instantiate('Nope'): unknown prefab 'Nope'"), 1);

    FunctionSceneSource functions;
    functions.Add("Empty", [](Scene&) {});
    // Replaces the source that SetUp attached. The lookup must go to whatever source is set now,
    // even though the running scene was built by the old one.
    runtime.Scenes().SetSource(&functions);
    EXPECT_EQ(Engine::Instantiate("Enemy", &path), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Instantiate('Enemy'): the scenes' source has no prefabs"), 1);
    // Also needed for lifetime: functions is a local and dies before the fixture's runtime, so the
    // scene manager must let go of its address before the test returns.
    runtime.Scenes().SetSource(nullptr);
    EXPECT_EQ(Engine::Instantiate("Enemy"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Instantiate('Enemy'): the scenes have no source"), 1);
}

TEST(ContentRegistry, NamesResolveByFullNameOrUnambiguousTail) {
    // No Runtime is needed here. The registry is a single shared instance that the registration
    // lines above fill.
    TypeRegistry& registry = TypeRegistry::Instance();
    const TypeInfo* walker = registry.Find<Walker>();
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->ShortName(), "Walker");
    EXPECT_EQ(registry.Find("Walker"), walker);
    EXPECT_EQ(registry.Find(walker->Name()), walker);
    EXPECT_EQ(registry.Find("A::Twin"), registry.Find<A::Twin>());

    std::string why;
    // An ambiguous name gives null and not the first match, and why must list the full names of
    // both candidates so that the writer of the content can choose.
    EXPECT_EQ(registry.Find("Twin", &why), nullptr);
    EXPECT_NE(why.find(std::string(TypeNameOf<A::Twin>())), std::string::npos) << why;
    EXPECT_NE(why.find(std::string(TypeNameOf<B::Twin>())), std::string::npos) << why;
    EXPECT_EQ(registry.Find("Walk", &why), nullptr) << "a tail must be whole segments";
}

// ---- Bad content: a table of broken files, each loaded over a good scene that must stay.

struct BadCase {
    // Given to SCOPED_TRACE, so a failed check inside the loop says which row it belongs to.
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // path in the content folder -> text
    std::string fragment;  // exactly one error line contains it
    // A row that leaves this out gets 1. Raise it only for a file that has several independent
    // problems.
    int lines = 1;         // error lines that name the bad scene's file
};

void WriteFile(const std::string& path, const std::string& text) {
    // Creates the parent folders from the top down, since mkdir makes one level at a time. The
    // search starts at 1 to skip a leading slash: "/t/a/b.json" makes "/t", then "/t/a". Results
    // are ignored because a folder that already exists also counts as a failure.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    // "wb" empties an existing file, so text left by an earlier run in the same temp folder is
    // replaced.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

// An object "o" with one component of type and the given fields.
std::string One(const std::string& type, const std::string& fields) {
    // Both arguments are pasted in unescaped, so fields must be a complete JSON object. The second
    // object, "c", carries a Counter and is there for references to hit: "#c:Zone" finds the
    // object but not the component, and "#c:Counter.Reset" finds the component but not the method.
    return R"({"objects": [{"id": "o", "name": "O", "components": [{"type": ")" + type + R"(", "fields": )" + fields +
           "}]}, {\"id\": \"c\", \"name\": \"C\", \"components\": [{\"type\": \"Counter\"}]}]}";
}

// Relative to the content folder. It has to be defined before BAD_CASES, which copies it while the
// file's globals are initialised from top to bottom.
const std::string BAD = "scenes/Bad.json";

// Each row breaks one thing and quotes the part of the message that locates it. In the row with
// two instances of a broken prefab, the mistake is reported once, for 'e1', and not again for
// 'e2'. The last row holds three separate mistakes, layer 40, a _tapes of 1.5 and the unknown _x,
// and expects three lines, so loading must not stop at the first problem.
const std::vector<BadCase> BAD_CASES = {
    {"not JSON", {{BAD, R"({"objects": [)"}}, "scenes/Bad.json: not JSON: "},
    {"missing file", {}, "scenes/Bad.json: cannot read the file"},
    {"unknown component type",
     {{BAD, R"({"objects": [{"id": "o", "name": "O", "components": [{"type": "Nope"}]}]})"}},
     "Bad.json: object 'o' (O), component Nope: unknown type 'Nope'"},
    {"ambiguous type name", {{BAD, One("Twin", "{}")}}, "component Twin: type name 'Twin' is ambiguous"},
    {"unknown field", {{BAD, One("Zone", R"({"_tapez": 1})")}}, "object 'o' (O), component Zone: unknown field '_tapez'"},
    {"wrong kind", {{BAD, One("Zone", R"({"_tapes": "many"})")}}, "component Zone, field _tapes: expected an integer"},
    {"unknown enum name", {{BAD, One("Walker", R"({"_part": "ARM"})")}}, "field _part: expected a value of"},
    {"bad record member", {{BAD, One("Walker", R"({"_attacks": [{}, {"damage": true}]})")}},
     "field _attacks[1].damage: expected a number"},
    {"dangling reference in a list", {{BAD, One("Walker", R"({"_zones": [null, "#zone9"]})")}},
     "Bad.json: object 'o' (O), component Walker, field _zones[1]: no object with id 'zone9'"},
    {"component the object lacks", {{BAD, One("Walker", R"({"_mainZone": "#c:Zone"})")}},
     "field _mainZone: object 'c' (C) has no component Zone"},
    {"interface nothing implements", {{BAD, One("Walker", R"({"_zones": ["#c"]})")}},
     "field _zones[0]: object 'c' (C) has no component that is a"},
    {"method that is not bindable", {{BAD, One("Walker", R"({"_onDone": "#c:Counter.Reset"})")}},
     "field _onDone: Counter has no bindable method 'Reset'"},
    {"unknown asset", {{BAD, One("Walker", R"({"_rules": "@Nope"})")}}, "field _rules: unknown settings asset 'Nope'"},
    {"asset of another type",
     {{BAD, One("Walker", R"({"_rules": "@Other"})")}, {"settings/Other.json", R"({"type": "OtherRules"})"}},
     "field _rules: asset 'Other' is a"},
    {"duplicate id", {{BAD, R"({"objects": [{"id": "a", "name": "First"}, {"id": "a", "name": "Second"}]})"}},
     "object 'a' (Second): duplicate id 'a'"},
    {"cycle in parents",
     {{BAD, R"({"objects": [{"id": "a", "parent": "#b"}, {"id": "b", "parent": "#a"}, {"id": "c", "parent": "#a"}]})"}},
     "the parents form a cycle: a -> b -> a"},
    {"unknown prefab", {{BAD, R"({"objects": [{"id": "e", "prefab": "Nope"}]})"}}, "field prefab: unknown prefab 'Nope'"},
    {"prefab that instances itself",
     {{BAD, R"({"objects": [{"id": "e", "prefab": "Loop"}]})"},
      {"prefabs/Loop.json", R"({"objects": [{"id": "root"}, {"id": "again", "prefab": "Loop"}]})"}},
     "prefabs/Loop.json: object 'again' (Loop), field prefab: prefab 'Loop' contains an instance of itself (Loop -> Loop)"},
    {"override of an object the prefab lacks",
     {{BAD, R"({"objects": [{"id": "e", "prefab": "P", "overrides": {"body": {"Zone": {"_tapes": 1}}}}]})"},
      {"prefabs/P.json", R"({"objects": [{"id": "root"}]})"}},
     "object 'e' (P), field overrides.body: no object with id 'body' in prefab 'P'"},
    {"bad field inside a prefab, two instances",
     {{BAD, R"({"objects": [{"id": "e1", "prefab": "P"}, {"id": "e2", "prefab": "P"}]})"},
      {"prefabs/P.json", R"({"objects": [{"id": "root", "components": [{"type": "Runner", "fields": {"_zone": "#nobody"}}]}]})"}},
     "prefabs/P.json: object 'root' (root), component Runner, field _zone: no object with id 'nobody' (in instance 'e1'"},
    {"every independent problem, one line each",
     {{BAD, R"({"objects": [{"id": "a", "layer": 40, "components": [{"type": "Zone", "fields": {"_tapes": 1.5, "_x": 0}}]}]})"}},
     "field layer: expected an integer 0..31, got 40", 3},
};

TEST(ContentBadFiles, EachLogsOneClearErrorAndLeavesThePreviousSceneInPlace) {
    for (size_t i = 0; i < BAD_CASES.size(); ++i) {
        const BadCase& bad = BAD_CASES[i];
        SCOPED_TRACE(bad.what);
        // The row number gives each case a folder of its own, so files such as prefabs/P.json from
        // one row are not seen by another in the same run.
        const std::string folder = ::testing::TempDir() + "tapewise_content_bad_" + std::to_string(i);
        WriteFile(folder + "/build.json", R"({"scenes": ["Base", "Bad"]})");
        WriteFile(folder + "/scenes/Base.json", R"({"objects": [{"id": "keeper", "name": "Keeper"}]})");
        // The temp folder can outlive a run. The "missing file" row writes no Bad.json, so a
        // leftover one would turn it into a different test.
        std::remove((folder + "/" + BAD).c_str());
        for (const auto& [path, text] : bad.files) WriteFile(folder + "/" + path, text);

        // A fresh runtime and source for each row, so nothing loaded for one case can affect the
        // next.
        Runtime runtime;
        runtime.Content() = folder;
        ContentSceneSource source(runtime.Content());
        ASSERT_TRUE(source.Attach(runtime.Scenes()));
        runtime.Scenes().LoadScene("Base");
        runtime.Frame();
        // Taken once Base is running. After the failed load the count must be the same, which
        // catches both leaked objects of the bad scene and lost objects of the old one.
        const int liveBefore = ObjectTable::LiveCount();

        // Starts after Base has loaded, so the counts below cover the bad load alone.
        LogCapture log;
        runtime.Scenes().LoadScene("Bad");
        runtime.Frame();

        EXPECT_EQ(runtime.Scenes().ActiveScene().Name(), "Base");
        EXPECT_NE(FindByName(runtime.Scenes().ActiveScene(), "Keeper"), nullptr);
        EXPECT_EQ(ObjectTable::LiveCount(), liveBefore) << "nothing of the bad scene is left";
        // Two conditions: the quoted fragment appears in exactly one error, and the number of
        // errors naming Bad.json matches the row. The second catches follow-up errors caused by
        // the first one.
        const bool reported = log.Count(LogLevel::Error, bad.fragment) == 1 && log.Count(LogLevel::Error, "Bad.json") == bad.lines;
        EXPECT_TRUE(reported) << "expected " << bad.lines << " line(s) naming Bad.json, one with: " << bad.fragment;
        for (const auto& entry : log.Entries()) {
            // Entries that mention SceneManager are exempt. The others must contain the folder's
            // path, so that a reader can tell which file on disk to open.
            if (entry.text.find("SceneManager") == std::string::npos) {
                EXPECT_NE(entry.text.find(folder), std::string::npos) << entry.text;
            }
        }
        if (!reported)
            for (const auto& entry : log.Entries()) std::printf("  logged: %s\n", entry.text.c_str());
    }
}

// A fixture folder laid over a base folder: each file from the first folder that has it, the
// build list included, and a file neither has is reported where the first folder would hold it.
TEST(ContentFolderLayers, EachFileComesFromTheFirstFolderThatHasIt) {
    const std::string over = ::testing::TempDir() + "tapewise_content_over";
    const std::string base = ::testing::TempDir() + "tapewise_content_base";
    // The build list exists only in the base folder, so Attach can succeed only if it looks past
    // the first folder.
    WriteFile(base + "/build.json", R"({"scenes": ["Level"]})");
    WriteFile(base + "/scenes/Level.json", R"({"objects": [{"id": "old", "name": "BaseLevel"}]})");
    // Exists in both folders, and this one must win whole: the base version's "BaseLevel" object
    // is not merged in. It asks for Crate, which only base has, and Lamp, which both have, so the
    // result should be BaseCrate and OverLamp.
    WriteFile(over + "/scenes/Level.json", R"({"objects": [{"id": "a", "prefab": "Crate"}, {"id": "b", "prefab": "Lamp"}]})");
    WriteFile(base + "/prefabs/Crate.json", R"({"objects": [{"id": "root", "name": "BaseCrate"}]})");
    WriteFile(base + "/prefabs/Lamp.json", R"({"objects": [{"id": "root", "name": "BaseLamp"}]})");
    WriteFile(over + "/prefabs/Lamp.json", R"({"objects": [{"id": "root", "name": "OverLamp"}]})");
    Runtime runtime;
    // Order is priority: a folder listed earlier hides files of the same path in later ones.
    runtime.Content() = ContentFolders({over, base});
    ContentSceneSource source(runtime.Content());
    // Started before Attach, so the check for zero errors covers reading the build list as well as
    // the scene and its prefabs.
    LogCapture log;
    ASSERT_TRUE(source.Attach(runtime.Scenes()));
    runtime.Scenes().LoadScene("Level");
    runtime.Frame();
    Scene& scene = runtime.Scenes().ActiveScene();
    ASSERT_EQ(scene.Name(), "Level");
    EXPECT_EQ(FindByName(scene, "BaseLevel"), nullptr);
    EXPECT_NE(FindByName(scene, "BaseCrate"), nullptr);
    EXPECT_NE(FindByName(scene, "OverLamp"), nullptr);
    EXPECT_EQ(FindByName(scene, "BaseLamp"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    EXPECT_EQ(source.Instantiate("Nope"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "unknown prefab 'Nope' (" + over + "/prefabs/Nope.json"), 1);
}

// Covers two kinds of failure. An unknown prefab creates nothing, so the live count is checked at
// once; a broken one may leave a partial instance, so its count is checked after a frame.
TEST(ContentBadFiles, InstantiateOfABrokenPrefabReturnsNothingAndLeavesNothing) {
    const std::string folder = ::testing::TempDir() + "tapewise_content_bad_instantiate";
    WriteFile(folder + "/build.json", R"({"scenes": ["Base"]})");
    WriteFile(folder + "/scenes/Base.json", R"({"objects": [{"id": "keeper", "name": "Keeper"}]})");
    WriteFile(folder + "/prefabs/Broken.json",
              R"({"objects": [{"id": "root", "components": [{"type": "Zone", "fields": {"_tapes": "x"}}]}, {"id": "child"}]})");
    Runtime runtime;
    runtime.Content() = folder;
    ContentSceneSource source(runtime.Content());
    ASSERT_TRUE(source.Attach(runtime.Scenes()));
    runtime.Scenes().LoadScene("Base");
    runtime.Frame();
    const int liveBefore = ObjectTable::LiveCount();
    // The Zone in Broken.json would add an entry if its OnCreate ran. Starting empty makes the
    // final check meaningful whatever earlier tests wrote.
    CreateJournal().clear();

    LogCapture log;
    EXPECT_EQ(source.Instantiate("Nope"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Instantiate('Nope'): unknown prefab 'Nope' (" + folder + "/prefabs/Nope.json"), 1);
    EXPECT_EQ(ObjectTable::LiveCount(), liveBefore);

    EXPECT_EQ(source.Instantiate("Broken"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "prefabs/Broken.json: object 'root' (root), component Zone, field _tapes"), 1);
    runtime.Frame();
    EXPECT_EQ(ObjectTable::LiveCount(), liveBefore) << "the partial instance is gone after the frame";
    EXPECT_TRUE(CreateJournal().empty()) << "no lifecycle call reached it";
}

}  // namespace
}  // namespace Engine::Testing
