/*
 * Checks which pairs of 3D colliders have a trigger contact, when it begins and ends, and who is
 * told in what order. The small tests move, disable or destroy objects, run a frame so that the
 * physics step sees the change, and compare the journal written by the callbacks or the world's
 * contact count. Others cover colliders that answer raycasts but have no contacts. The last two
 * fill a scene with random shapes and compare contacts, and in one of them the nearest ray hits,
 * with a plain test of every pair.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"

namespace Engine {
namespace {

using Journal = std::vector<std::string>;

// Writes "<object> enter <other object>" / "<object> exit <other object>" for every trigger call.
class TriggerLog : public Component {
public:
    explicit TriggerLog(Journal& journal) : _journal(&journal) {}
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    std::function<void(Collider&)> onEnter;  // runs after the note

private:
    // The entry is stored before the hook runs, so whatever the hook causes is journaled after the
    // enter that led to it. The comparison goes through std::string because two char pointers
    // would be compared by address.
    void Note(const char* what, Collider& other) {
        _journal->push_back(GetGameObject().Name() + " " + what + " " + other.GetGameObject().Name());
        if (onEnter && std::string(what) == "enter") onEnter(other);
    }
    Journal* _journal;
};

int Count(const Journal& journal, const std::string& entry) {
    int n = 0;
    for (const auto& e : journal) n += e == entry ? 1 : 0;
    return n;
}

struct TriggerFixture : ::testing::Test {
    // Declared first and so destroyed last: each TriggerLog lives in the runtime and keeps a
    // pointer to it.
    Journal journal;
    Runtime runtime;

    GameObject& Make(const std::string& name, const Vector3& position) {
        GameObject& object = runtime.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<TriggerLog>(journal);
        return object;
    }
    // A trigger volume without a body, the way an enemy area is set up.
    BoxCollider& Area(const std::string& name, const Vector3& position, const Vector3& size) {
        BoxCollider& box = Make(name, position).AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(true);
        return box;
    }
    // A solid box with a kinematic body, the way the player character is set up.
    BoxCollider& Walker(const std::string& name, const Vector3& position) {
        GameObject& object = Make(name, position);
        object.AddComponent<Rigidbody>().SetIsKinematic(true);
        return object.AddComponent<BoxCollider>();
    }
};

TEST_F(TriggerFixture, WalkingThroughATriggerGivesOneEnterAndOneExitOnBothSides) {
    Area("Area", {0, 0, 0}, {4, 4, 4});
    BoxCollider& walker = Walker("Walker", {-6, 0, 0});
    // Moves from x = -6 to 6. The area reaches from -2 to 2 and the walker 0.5 to each side, so
    // they overlap between x = -2.5 (i = 7) and 2.5 (i = 17). The contact must be told at its two
    // ends only, not in the frames between.
    for (int i = 0; i <= 24; ++i) {
        walker.GetTransform().SetPosition({-6.0f + 0.5f * float(i), 0, 0});
        runtime.Frame();
    }
    EXPECT_EQ(journal, (Journal{"Area enter Walker", "Walker enter Area", "Area exit Walker", "Walker exit Area"}));
}

TEST_F(TriggerFixture, BodyOnAParentHearsTheContactsOfItsChildsCollider) {
    Area("Area", {0, 0, 0}, {4, 4, 4});
    GameObject& character = Make("Character", {10, 0, 0});
    character.AddComponent<Rigidbody>().SetIsKinematic(true);
    GameObject& feet = runtime.CreateGameObject("Feet");
    // With false the child keeps its local position, so Feet sits on the character instead of
    // staying at the world origin, where it would touch the area from the start.
    feet.GetTransform().SetParent(&character.GetTransform(), false);
    feet.AddComponent<TriggerLog>(journal);
    feet.AddComponent<SphereCollider>();
    runtime.Frame();
    character.GetTransform().SetPosition({0, 0, 0});
    runtime.Frame();
    character.GetTransform().SetPosition({10, 0, 0});
    runtime.Frame();
    // The objects of both colliders are told first, the older collider's before the other, and
    // then the object that holds the body. A Walker has body and collider on one object and so is
    // told once, not twice.
    EXPECT_EQ(journal, (Journal{"Area enter Feet", "Feet enter Area", "Character enter Area", "Area exit Feet",
                                "Feet exit Area", "Character exit Area"}));
}

TEST_F(TriggerFixture, LeavingOneTriggerForAnotherInOneStepEndsTheFirstBeforeBeginningTheSecond) {
    Area("First", {0, 0, 0}, {2, 2, 2});
    Area("Second", {5, 0, 0}, {2, 2, 2});
    BoxCollider& walker = Walker("Walker", {0, 0, 0});
    runtime.Frame();
    journal.clear();
    // First covers x -1 to 1 and Second 4 to 6, so this one move leaves the first and reaches the
    // second with no step between.
    walker.GetTransform().SetPosition({5, 0, 0});
    runtime.Frame();
    EXPECT_EQ(journal, (Journal{"First exit Walker", "Walker exit First", "Second enter Walker", "Walker enter Second"}));
}

// Every way one side can stop taking part, on the trigger side (an area without a body) and on
// the body side (a walker with a kinematic body and a solid box).
TEST(PhysicsTrigger, EveryWayOfRemovingASideEndsTheContactOnce) {
    struct Case {
        const char* name;
        std::function<void(GameObject& area, GameObject& walker)> end;
    };
    // The first five act on the area, the other five on the walker. Making the area solid or
    // disabling the walker's body leaves both colliders in place and overlapping; the contact ends
    // because the pair no longer qualifies.
    const std::vector<Case> cases = {
        {"area collider disabled", [](GameObject& a, GameObject&) { a.GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"area deactivated", [](GameObject& a, GameObject&) { a.SetActive(false); }},
        {"area destroyed", [](GameObject& a, GameObject&) { Destroy(a); }},
        {"area collider destroyed", [](GameObject& a, GameObject&) { Destroy(*a.GetComponent<BoxCollider>()); }},
        {"area made solid", [](GameObject& a, GameObject&) { a.GetComponent<BoxCollider>()->SetIsTrigger(false); }},
        {"walker collider disabled", [](GameObject&, GameObject& w) { w.GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"walker deactivated", [](GameObject&, GameObject& w) { w.SetActive(false); }},
        {"walker destroyed", [](GameObject&, GameObject& w) { Destroy(w); }},
        {"walker collider destroyed", [](GameObject&, GameObject& w) { Destroy(*w.GetComponent<BoxCollider>()); }},
        {"walker body disabled", [](GameObject&, GameObject& w) { w.GetComponent<Rigidbody>()->SetEnabled(false); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Journal journal;
        Runtime runtime;
        GameObject& area = runtime.CreateGameObject("Area");
        area.AddComponent<TriggerLog>(journal);
        area.AddComponent<BoxCollider>().SetIsTrigger(true);
        GameObject& walker = runtime.CreateGameObject("Walker");
        walker.AddComponent<TriggerLog>(journal);
        walker.AddComponent<Rigidbody>().SetIsKinematic(true);
        walker.AddComponent<BoxCollider>();
        runtime.Frame();
        ASSERT_EQ(journal, (Journal{"Area enter Walker", "Walker enter Area"}));
        test.end(area, walker);
        // Several frames, so that an ending that only takes effect in a step has come through and
        // a second exit would show up.
        for (int i = 0; i < 3; ++i) runtime.Frame();
        // The side that was destroyed or switched off hears the exit as well. Note reads both
        // objects' names, so both must still be usable while the exits are told.
        EXPECT_EQ(journal, (Journal{"Area enter Walker", "Walker enter Area", "Area exit Walker", "Walker exit Area"}));
        EXPECT_EQ(PhysicsSystem::For(runtime).World().ContactCount(), 0);
    }
}

TEST(PhysicsTrigger, PairsWithoutATriggerOrWithoutABodyOfTheirOwnNeverMeet) {
    struct Case {
        const char* name;
        bool firstTrigger, firstBody, secondTrigger, secondBody, sameBody;
        int contacts;
    };
    // Both shapes sit at the origin and overlap in every row, so only the flags decide. A contact
    // needs at least one trigger, at least one body, and colliders that do not share a body; the
    // first row alone meets all three.
    const Case cases[] = {
        {"trigger meets a body", true, false, false, true, false, 1},
        {"two triggers, no body", true, false, true, false, false, 0},
        {"trigger and solid, no body", true, false, false, false, false, 0},
        {"two solids with bodies", false, true, false, true, false, 0},
        {"trigger and solid of one body", true, false, false, false, true, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Runtime runtime;
        GameObject& first = runtime.CreateGameObject("First");
        GameObject& second = runtime.CreateGameObject("Second");
        if (test.sameBody) {
            // The child gets no body of its own, so both colliders belong to this one. The row
            // leaves firstBody false because the body is already added here.
            first.AddComponent<Rigidbody>().SetIsKinematic(true);
            second.GetTransform().SetParent(&first.GetTransform());
        }
        if (test.firstBody) first.AddComponent<Rigidbody>().SetIsKinematic(true);
        if (test.secondBody) second.AddComponent<Rigidbody>().SetIsKinematic(true);
        first.AddComponent<BoxCollider>().SetIsTrigger(test.firstTrigger);
        second.AddComponent<SphereCollider>().SetIsTrigger(test.secondTrigger);
        runtime.Frame();
        EXPECT_EQ(PhysicsSystem::For(runtime).World().ContactCount(), test.contacts);
    }
}

TEST_F(TriggerFixture, ContactsBeginInTheOrderTheCollidersWereCreated) {
    // Created in one order, placed in the opposite one along the grid.
    Walker("W1", {1.5f, 0, 0});
    Walker("W2", {0, 0, 0});
    Walker("W3", {-1.5f, 0, 0});
    // Covers x -3 to 3, so all three walkers are inside from the first step. Being the newest
    // collider, Gate is told second in each pair; going by place would put W3 or W1 by its
    // position, not its age.
    Area("Gate", {0, 0, 0}, {6, 2, 2});
    runtime.Frame();
    EXPECT_EQ(journal, (Journal{"W1 enter Gate", "Gate enter W1", "W2 enter Gate", "Gate enter W2", "W3 enter Gate",
                                "Gate enter W3"}));
}

TEST_F(TriggerFixture, ACallbackThatDisablesAColliderStopsItsPendingEnter) {
    BoxCollider& gate = Area("Gate", {0, 0, 0}, {4, 4, 4});
    Walker("A", {0, 0, 0});
    BoxCollider& b = Walker("B", {1, 0, 0});
    // A is older than B, so Gate hears of A first, and B is switched off while its own enter is
    // still due. A itself must still be told of Gate.
    gate.GetComponent<TriggerLog>()->onEnter = [&](Collider& other) {
        if (other.GetGameObject().Name() == "A") b.SetEnabled(false);
    };
    runtime.Frame();
    runtime.Frame();
    EXPECT_EQ(journal, (Journal{"Gate enter A", "A enter Gate"})) << "B never entered, so it has nothing to exit";
    // The hook is still installed, but A is already in contact and does not enter again, so B now
    // stays enabled.
    b.SetEnabled(true);
    runtime.Frame();
    EXPECT_EQ(Count(journal, "Gate enter B"), 1);
    EXPECT_EQ(Count(journal, "B enter Gate"), 1);
}

TEST(PhysicsTrigger, OverlapFollowsTheObjectsRotationAndScale) {
    struct Case {
        const char* name;
        Vector3 rotation, scale;  // of the trigger (a 2 x 2 x 2 box, or a capsule along X)
        bool capsule;
        Vector3 probe;  // centre of a 0.1 sphere with a body
        bool touches;
    };
    // The box rows test the shape itself and not its bounds. Turned by 45 degrees, the box reaches
    // 1.41 along X and Z, so both probes lie in its bounds. Measured towards its face, (0.6, 0,
    // 0.6) is 0.85 from the centre, inside the half size of 1, while (0.9, 0, 0.9) is 1.27, more
    // than the probe's radius of 0.1 can bridge. Stretching by 2 moves the X face to 2 and leaves
    // the Y face at 1.
    const Case cases[] = {
        {"inside a turned box", {0, 45, 0}, {1, 1, 1}, false, {0.6f, 0, 0.6f}, true},
        {"in the bounds but off a turned box", {0, 45, 0}, {1, 1, 1}, false, {0.9f, 0, 0.9f}, false},
        {"inside a box stretched along X", {0, 0, 0}, {2, 1, 1}, false, {1.8f, 0, 0}, true},
        {"beside a box stretched along X", {0, 0, 0}, {2, 1, 1}, false, {0, 1.2f, 0}, false},
        {"inside a capsule's cap", {0, 0, 0}, {1, 1, 1}, true, {1.8f, 0, 0}, true},
        {"off a capsule's rounded end", {0, 0, 0}, {1, 1, 1}, true, {1.8f, 0.6f, 0}, false},
        {"along a capsule turned upright", {0, 0, 90}, {1, 1, 1}, true, {0, 1.8f, 0}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Runtime runtime;
        GameObject& trigger = runtime.CreateGameObject("Trigger");
        trigger.GetTransform().SetRotation(Math::Euler(test.rotation));
        trigger.GetTransform().SetLocalScale(test.scale);
        if (test.capsule) {
            CapsuleCollider& capsule = trigger.AddComponent<CapsuleCollider>();
            capsule.SetAxis(CapsuleAxis::X);
            // The height includes the caps, so with the default radius of 0.5 the core segment
            // runs from -1.5 to 1.5 and the ends are at 2. The probe touches within 0.6 of that
            // segment: (1.8, 0, 0) is 0.3 from its end, (1.8, 0.6, 0) is 0.67.
            capsule.SetHeight(4);
            capsule.SetIsTrigger(true);
        } else {
            trigger.AddComponent<BoxCollider>().SetSize({2, 2, 2});
            trigger.GetComponent<BoxCollider>()->SetIsTrigger(true);
        }
        GameObject& probe = runtime.CreateGameObject("Probe");
        probe.GetTransform().SetPosition(test.probe);
        probe.AddComponent<Rigidbody>().SetIsKinematic(true);
        probe.AddComponent<SphereCollider>().SetRadius(0.1f);
        runtime.Frame();
        EXPECT_EQ(PhysicsSystem::For(runtime).World().ContactCount(), test.touches ? 1 : 0);
    }
}

// Hundreds of shapes of every kind and size moving about: the grid must find exactly the contacts
// that testing every pair finds.
// A tap target on a walking character: raycasts find it where the first query after the last
// step found it, it never meets a body, and turning query-only on mid-contact ends the contact at once (off: it begins
// again at the next step).
TEST_F(TriggerFixture, QueryOnlyCollidersAnswerRaycastsAndHaveNoContacts) {
    BoxCollider& target = Area("Target", {0, 0, 0}, {2, 2, 2});
    target.SetQueryOnly(true);
    BoxCollider& walker = Walker("Walker", {0, 0, 0});
    // Trigger, body and overlap are all there, so only the query-only setting can keep the pair
    // from a contact.
    walker.SetIsTrigger(true);
    PhysicsWorld& world = PhysicsSystem::For(runtime).World();
    RaycastHit hit;
    const Ray down{{5, 10, 0}, {0, -1, 0}};
    for (int i = 0; i < 3; ++i) runtime.Frame();
    EXPECT_EQ(journal, Journal{});
    EXPECT_EQ(world.ContactCount(), 0);
    EXPECT_EQ(world.ColliderCount(), 2);

    // This miss also matters for what follows: as the first query after the step, it fixes where
    // the target is seen. Without it the next raycast would be the first one and would find the
    // moved target.
    ASSERT_FALSE(world.Raycast(down, 20, ALL_LAYERS, QueryTriggers::Collide, hit));
    target.GetTransform().SetPosition({5, 0, 0});
    ASSERT_FALSE(world.Raycast(down, 20, ALL_LAYERS, QueryTriggers::Collide, hit)) << "moved since the last query: seen where it was";
    runtime.Frame();
    ASSERT_TRUE(world.Raycast(down, 20, ALL_LAYERS, QueryTriggers::Collide, hit));
    EXPECT_EQ(hit.collider, &target);
    EXPECT_FLOAT_EQ(hit.distance, 9.0f);
    EXPECT_FALSE(world.Raycast(down, 20, ALL_LAYERS, QueryTriggers::Ignore, hit)) << "still a trigger to raycasts";

    target.GetTransform().SetPosition({0, 0, 0});
    target.SetQueryOnly(false);
    runtime.Frame();
    EXPECT_EQ(journal, (Journal{"Target enter Walker", "Walker enter Target"}));
    // No frame is run before the check: both exits are told by the time this call returns.
    target.SetQueryOnly(true);
    EXPECT_EQ(journal, (Journal{"Target enter Walker", "Walker enter Target", "Target exit Walker", "Walker exit Target"}));
    EXPECT_EQ(world.ContactCount(), 0);
    runtime.Frame();
    EXPECT_EQ(journal.size(), 4u);

    // Disabled, it is gone from raycasts too; enabled again, it is back in the query-only set.
    const Ray throughBoth{{0, 10, 0}, {0, -1, 0}};
    // The target's top is at 1 and the walker's at 0.5, so the distances are 9 and 9.5.
    ASSERT_TRUE(world.Raycast(throughBoth, 20, ALL_LAYERS, QueryTriggers::Collide, hit));
    EXPECT_EQ(hit.collider, &target) << "the larger box is met first";
    // Takes effect without a step, even though a query since the last step has already seen the
    // target.
    target.SetEnabled(false);
    ASSERT_TRUE(world.Raycast(throughBoth, 20, ALL_LAYERS, QueryTriggers::Collide, hit));
    EXPECT_EQ(hit.collider, &walker);
    target.SetEnabled(true);
    runtime.Frame();
    ASSERT_TRUE(world.Raycast(throughBoth, 20, ALL_LAYERS, QueryTriggers::Collide, hit));
    EXPECT_EQ(hit.collider, &target);
    EXPECT_EQ(journal.size(), 4u);
}

// Of hits at the same distance the older collider wins, whichever set each is in.
TEST(PhysicsTrigger, RaycastTiesGoToTheOlderColliderAcrossQueryOnlyAndContactColliders) {
    for (const bool olderIsQueryOnly : {true, false}) {
        Runtime runtime;
        GameObject& older = runtime.CreateGameObject("Older");
        GameObject& newer = runtime.CreateGameObject("Newer");
        // Two equal boxes at the origin, so a ray from y = 5 meets both tops at distance 4.5.
        BoxCollider& a = older.AddComponent<BoxCollider>();
        BoxCollider& b = newer.AddComponent<BoxCollider>();
        (olderIsQueryOnly ? a : b).SetQueryOnly(true);
        runtime.Frame();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({{0, 5, 0}, {0, -1, 0}}, 10, ALL_LAYERS, QueryTriggers::Collide, hit));
        EXPECT_EQ(hit.collider, &a) << "older is query-only: " << olderIsQueryOnly;
        std::vector<RaycastHit> hits;
        ASSERT_EQ(Physics::RaycastAll({{0, 5, 0}, {0, -1, 0}}, 10, ALL_LAYERS, QueryTriggers::Collide, hits), 2);
        EXPECT_EQ(hits[0].collider, &a);
        EXPECT_EQ(hits[1].collider, &b);
    }
}

// The i-th of a crowd of every kind: a box, a sphere or a capsule of about size by turns, two in
// five of them triggers, every other one with a kinematic body.
Collider& AddMixedCollider(GameObject& object, int i, float size) {
    // The choices repeat after 2, 3 and 5 colliders, so 30 in a row hold every mix of body, shape
    // and trigger.
    if (i % 2 == 0) object.AddComponent<Rigidbody>().SetIsKinematic(true);
    Collider* collider = nullptr;
    switch (i % 3) {
        case 0: collider = &object.AddComponent<BoxCollider>(); static_cast<BoxCollider*>(collider)->SetSize(Vector3(size, 1, size * 0.5f)); break;
        case 1: collider = &object.AddComponent<SphereCollider>(); static_cast<SphereCollider*>(collider)->SetRadius(size * 0.5f); break;
        default: collider = &object.AddComponent<CapsuleCollider>(); static_cast<CapsuleCollider*>(collider)->SetHeight(size * 2); break;
    }
    collider->SetIsTrigger(i % 5 < 2);
    return *collider;
}

TEST(PhysicsTrigger, BroadPhaseFindsTheSameContactsAsTestingEveryPair) {
    Runtime runtime;
    RandomGenerator random(7);
    std::vector<Collider*> colliders;
    for (int i = 0; i < 300; ++i) {
        GameObject& object = runtime.CreateGameObject("Thing");
        // Every fiftieth collider is far larger than the rest, six in all, so that the grid has to
        // cope with both extremes at once.
        const float size = i % 50 == 0 ? random.Range(10.0f, 30.0f) : random.Range(0.2f, 3.0f);
        Collider* collider = &AddMixedCollider(object, i, size);
        colliders.push_back(collider);
    }
    PhysicsWorld& world = PhysicsSystem::For(runtime).World();
    for (int frame = 0; frame < 3; ++frame) {
        for (Collider* c : colliders) {
            // New random places each frame, so old contacts must end and others begin over the
            // whole scene.
            c->GetTransform().SetPosition({random.Range(-20.0f, 20.0f), random.Range(-3.0f, 3.0f), random.Range(-20.0f, 20.0f)});
            c->GetTransform().SetRotation(Math::Euler({random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), 0}));
        }
        runtime.Frame();
        // Taken after the frame, yet still the shapes the step saw: the bodies here are all
        // kinematic, so the step moves nothing.
        std::vector<Geometry::WorldShape> shapes;
        for (Collider* c : colliders) shapes.push_back(c->WorldShape());
        int expected = 0;
        for (size_t i = 0; i < colliders.size(); ++i)
            for (size_t j = i + 1; j < colliders.size(); ++j) {
                // The contact rule written out: a trigger on at least one side, then a body on at
                // least one side. Colliders that share a body need no check, as no two objects
                // here do.
                if (!colliders[i]->IsTrigger() && !colliders[j]->IsTrigger()) continue;
                if (!colliders[i]->AttachedRigidbody() && !colliders[j]->AttachedRigidbody()) continue;
                expected += Geometry::Overlap(shapes[i], shapes[j]) ? 1 : 0;
            }
        ASSERT_GT(expected, 20) << "the scene should be crowded enough to mean something";
        // Compares the total only; the next test checks the count of each collider.
        EXPECT_EQ(world.ContactCount(), expected) << "frame " << frame;
    }
}

// Counts the contacts its object's collider is in: enters less exits.
class ContactTally : public Component {
public:
    void OnTriggerEnter(Collider&) override { ++count; }
    void OnTriggerExit(Collider&) override { --count; }
    // A lost enter or a repeated exit leaves this wrong from then on, so a mistake in one frame
    // still shows in later ones.
    int count = 0;
};

// Colliders drifting a little each frame (so that some cross into other cells and most do not),
// some switched off and on again (which renumbers the rest), and the cell size changed twice: each
// collider's contacts and the nearest hit of a few rays must be those of testing every pair.
TEST(PhysicsTrigger, BroadPhaseKeepsUpWithCollidersThatDriftComeAndGo) {
    Runtime runtime;
    RandomGenerator random(19);
    struct Thing {
        Collider* collider;
        ContactTally* tally;
        Vector3 velocity;
    };
    std::vector<Thing> things;
    for (int i = 0; i < 200; ++i) {
        GameObject& object = runtime.CreateGameObject("Thing");
        object.GetTransform().SetPosition({random.Range(-12.0f, 12.0f), random.Range(-2.0f, 2.0f), random.Range(-12.0f, 12.0f)});
        const float size = i % 50 == 0 ? random.Range(12.0f, 20.0f) : random.Range(0.3f, 2.5f);
        Collider* collider = &AddMixedCollider(object, i, size);
        const Vector3 velocity(random.Range(-0.3f, 0.3f), random.Range(-0.05f, 0.05f), random.Range(-0.3f, 0.3f));
        things.push_back({collider, &object.AddComponent<ContactTally>(), velocity});
    }
    PhysicsWorld& world = PhysicsSystem::For(runtime).World();
    int contactsSeen = 0, hitsSeen = 0;
    constexpr int FRAMES = 45;
    for (int frame = 0; frame < FRAMES; ++frame) {
        // Changing the cells must not end, repeat or lose a contact, since the tallies keep
        // running across the change.
        if (frame == 15) world.SetCellSize(1.5f);
        if (frame == 30) world.SetCellSize(3.0f);
        for (size_t k = 0; k < things.size(); ++k) {
            Thing& t = things[k];
            Transform& transform = t.collider->GetTransform();
            transform.SetPosition(transform.Position() + t.velocity);
            transform.SetRotation(transform.Rotation() * Math::Euler({0, 3.0f, 0}));
            // Now and then a few leave (their collider or their whole object) and come back later.
            if (frame % 7 == 3 && k % 13 == size_t(frame) % 13) {
                // Odd things switch their collider and even ones their whole object, so both ways
                // are covered: at frame 3, thing 3 is switched by its collider and thing 16 by its
                // object.
                if (k % 2) t.collider->SetEnabled(!t.collider->Enabled());
                else t.collider->GetGameObject().SetActive(!t.collider->GetGameObject().ActiveSelf());
            }
        }
        runtime.Frame();

        std::vector<Geometry::WorldShape> shapes;
        // Taken for switched-off things too, so that shapes and things share their indices.
        for (const Thing& t : things) shapes.push_back(t.collider->WorldShape());
        std::vector<int> expected(things.size(), 0);
        for (size_t i = 0; i < things.size(); ++i) {
            Collider& a = *things[i].collider;
            // Testing a in the loop condition skips the whole row when it is off. Its expected
            // count then stays 0, so the exits must have reached its tally even if its own object
            // was deactivated.
            for (size_t j = i + 1; a.IsActiveAndEnabled() && j < things.size(); ++j) {
                Collider& b = *things[j].collider;
                if (!b.IsActiveAndEnabled() || (!a.IsTrigger() && !b.IsTrigger())) continue;
                if (!a.AttachedRigidbody() && !b.AttachedRigidbody()) continue;
                if (!Geometry::Overlap(shapes[i], shapes[j])) continue;
                ++expected[i];
                ++expected[j];
            }
        }
        for (size_t i = 0; i < things.size(); ++i) {
            // Checked per thing, so that a missing contact cannot be hidden by a wrong one
            // elsewhere.
            ASSERT_EQ(things[i].tally->count, expected[i]) << "thing " << i << ", frame " << frame;
            contactsSeen += expected[i];
        }
        for (int r = 0; r < 8; ++r) {
            const Ray ray{{random.Range(-20.0f, 20.0f), random.Range(-3.0f, 3.0f), random.Range(-20.0f, 20.0f)},
                          Math::Normalized(Vector3(random.Range(-1.0f, 1.0f), random.Range(-0.3f, 0.3f), random.Range(-1.0f, 1.0f)))};
            const Collider* nearest = nullptr;
            float nearestDistance = 30.0f;
            for (size_t i = 0; i < things.size(); ++i) {
                float distance;
                Vector3 normal;
                // Replaced only by a strictly nearer hit, so at equal distance the thing added
                // first stays, which matches the rule that the older collider wins.
                if (things[i].collider->IsActiveAndEnabled() && Geometry::Raycast(shapes[i], ray, 30.0f, distance, normal) &&
                    (!nearest || distance < nearestDistance)) {
                    nearest = things[i].collider;
                    nearestDistance = distance;
                }
            }
            RaycastHit hit;
            const bool found = Physics::Raycast(ray, 30.0f, ALL_LAYERS, QueryTriggers::Collide, hit);
            ASSERT_EQ(found ? hit.collider : nullptr, nearest) << "ray " << r << ", frame " << frame;
            hitsSeen += found ? 1 : 0;
        }
    }
    // Each contact is counted from both sides, so this asks for more than 30 contacts a frame on
    // average.
    EXPECT_GT(contactsSeen, FRAMES * 60) << "the scene should be crowded enough to mean something";
    EXPECT_GT(hitsSeen, FRAMES * 2) << "enough rays should hit to mean something";
}

}  // namespace
}  // namespace Engine
