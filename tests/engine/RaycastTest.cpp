/*
 * Checks physics ray queries for the collider, distance, point and normal they report. The fixture
 * builds one row of known shapes, so expected results can be worked out by hand; its tests cover
 * single hits, ordered lists of hits, and when a moved or changed collider becomes visible to
 * rays. The last test builds its own random crowd and compares Physics::Raycast with a loop that
 * tests each shape directly. Queries go through static Physics calls, so the Runtime is not passed
 * to them, yet it must exist first because it creates the objects.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"

namespace Engine {
namespace {

// A mask has one bit per layer. This one holds layer 0 alone, so an object on layer 5 needs 1u <<
// 5 to be found.
constexpr LayerMask DEFAULT_LAYER{1u << 0};

// A row of targets along X, each 10 units in front of (+Z) the ray origins used below.
struct RaycastFixture : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so objects moved or resized in one test are
    // back in place for the next.
    Runtime runtime;

    // Rotation is in degrees around each axis. The object is returned so that the caller can add
    // its collider in the same statement.
    GameObject& Place(const std::string& name, const Vector3& position, const Vector3& rotation = {0, 0, 0}) {
        GameObject& object = runtime.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetRotation(Math::Euler(rotation));
        return object;
    }

    RaycastFixture() {
        Place("Box", {0, 0, 10}).AddComponent<BoxCollider>().SetSize({2, 2, 2});
        // Turned 45 degrees, its half diagonal of 1.414 points along X and Z, so it spans x from
        // 8.586 to 11.414 at z 10.
        Place("Turned", {10, 0, 10}, {0, 45, 0}).AddComponent<BoxCollider>().SetSize({2, 2, 2});
        Place("Ball", {20, 0, 10}).AddComponent<SphereCollider>().SetRadius(1);
        CapsuleCollider& capsule = Place("Capsule", {30, 0, 10}).AddComponent<CapsuleCollider>();
        capsule.SetAxis(CapsuleAxis::X);
        // The height includes the round caps: lying along X around x 30, the capsule ends at 28
        // and 32.
        capsule.SetHeight(4);
        // The size stays at its default of 1, which puts the near face at z 9.5.
        Place("Trigger", {40, 0, 10}).AddComponent<BoxCollider>().SetIsTrigger(true);
        GameObject& layered = Place("Layer5", {50, 0, 10});
        layered.SetLayer(5);
        layered.AddComponent<BoxCollider>();
        // Far is created before Near, so a query that kept the first collider created would fail
        // the "nearest of two" case.
        Place("Far", {60, 0, 10}).AddComponent<BoxCollider>();
        Place("Near", {60, 0, 5}).AddComponent<BoxCollider>();
        GameObject& stretched = Place("Stretched", {70, 0, 10});
        // The scale stretches the default unit box to a depth of 4, so its near face is at z 8.
        stretched.GetTransform().SetLocalScale({1, 1, 4});
        stretched.AddComponent<BoxCollider>();
    }
};

TEST_F(RaycastFixture, RaysAgainstEveryShape) {
    const Vector3 FORWARD = Math::FORWARD;
    const float DIAGONAL = std::sqrt(0.5f);
    struct Case {
        const char* name;
        Ray ray;
        float maxDistance;
        LayerMask mask;
        QueryTriggers triggers;
        const char* hit;  // nullptr: a miss
        // Distance and normal are not compared for a miss, so those rows leave them at zero.
        float distance;
        Vector3 normal;
    };
    // The expected numbers follow from the shapes. Off centre by 0.6, the unit sphere's surface
    // lies 0.8 before its centre, giving 10 - 0.8 = 9.2. The turned box, hit 0.5 off centre, has
    // its surface 1.414 - 0.5 = 0.914 before the centre, giving 9.086. A ray starting inside a box
    // hits at distance 0 with a normal facing back along the ray. A hit exactly at maxDistance
    // counts: 9 reaches the box and 8.9 does not.
    const Case cases[] = {
        {"box face", {{0, 0, 0}, FORWARD}, 100, ALL_LAYERS, QueryTriggers::Ignore, "Box", 9, {0, 0, -1}},
        {"past the box", {{1.5f, 0, 0}, FORWARD}, 100, ALL_LAYERS, QueryTriggers::Ignore, nullptr, 0, {}},
        {"from inside", {{0, 0.5f, 10}, FORWARD}, 100, ALL_LAYERS, QueryTriggers::Ignore, "Box", 0, {0, 0, -1}},
        {"box behind the ray", {{0, 0, 20}, FORWARD}, 100, ALL_LAYERS, QueryTriggers::Ignore, nullptr, 0, {}},
        {"beyond range", {{0, 0, 0}, FORWARD}, 8.9f, ALL_LAYERS, QueryTriggers::Ignore, nullptr, 0, {}},
        {"just in range", {{0, 0, 0}, FORWARD}, 9, ALL_LAYERS, QueryTriggers::Ignore, "Box", 9, {0, 0, -1}},
        {"from the side", {{-5, 0.5f, 10}, Math::RIGHT}, 100, ALL_LAYERS, QueryTriggers::Ignore, "Box", 4, {-1, 0, 0}},
        {"turned box's slanted face", {{10.5f, 0, 0}, FORWARD}, 100, ALL_LAYERS, QueryTriggers::Ignore, "Turned",
         10 - (std::sqrt(2.0f) - 0.5f), {DIAGONAL, 0, -DIAGONAL}},
        {"past the turned box's corner", {{11.5f, 0, 0}, FORWARD}, 100, ALL_LAYERS, QueryTriggers::Ignore, nullptr, 0, {}},
        {"sphere", {{20, 0, 0}, FORWARD}, 100, ALL_LAYERS, QueryTriggers::Ignore, "Ball", 9, {0, 0, -1}},
        {"sphere off centre", {{20.6f, 0, 0}, FORWARD}, 100, ALL_LAYERS, QueryTriggers::Ignore, "Ball", 9.2f, {0.6f, 0, -0.8f}},
        {"capsule side", {{31, 0, 0}, FORWARD}, 100, ALL_LAYERS, QueryTriggers::Ignore, "Capsule", 9.5f, {0, 0, -1}},
        {"capsule cap", {{35, 0, 10}, -Math::RIGHT}, 100, ALL_LAYERS, QueryTriggers::Ignore, "Capsule", 3, {1, 0, 0}},
        {"past the capsule's end", {{32.2f, 0, 0}, FORWARD}, 100, ALL_LAYERS, QueryTriggers::Ignore, nullptr, 0, {}},
        {"trigger ignored", {{40, 0, 0}, FORWARD}, 100, ALL_LAYERS, QueryTriggers::Ignore, nullptr, 0, {}},
        {"trigger included", {{40, 0, 0}, FORWARD}, 100, ALL_LAYERS, QueryTriggers::Collide, "Trigger", 9.5f, {0, 0, -1}},
        {"layer outside the mask", {{50, 0, 0}, FORWARD}, 100, DEFAULT_LAYER, QueryTriggers::Ignore, nullptr, 0, {}},
        {"layer in the mask", {{50, 0, 0}, FORWARD}, 100, LayerMask{1u << 5}, QueryTriggers::Ignore, "Layer5", 9.5f, {0, 0, -1}},
        {"nearest of two", {{60, 0, 0}, FORWARD}, 100, ALL_LAYERS, QueryTriggers::Ignore, "Near", 4.5f, {0, 0, -1}},
        {"nearest of two from behind", {{60, 0, 20}, -FORWARD}, 100, ALL_LAYERS, QueryTriggers::Ignore, "Far", 9.5f, {0, 0, 1}},
        {"scaled box", {{70, 0, 0}, FORWARD}, 100, ALL_LAYERS, QueryTriggers::Ignore, "Stretched", 8, {0, 0, -1}},
        {"unbounded, along the whole row", {{-10, 0, 10}, Math::RIGHT}, INFINITY, ALL_LAYERS, QueryTriggers::Ignore, "Box", 9, {-1, 0, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        RaycastHit hit;
        const bool found = Physics::Raycast(test.ray, test.maxDistance, test.mask, test.triggers, hit);
        // This has to be an ASSERT: after an unexpected miss, the lines below would read a
        // collider that was never found. The message names the collider behind an unexpected hit.
        ASSERT_EQ(found, test.hit != nullptr) << (found ? hit.collider->GetGameObject().Name() : "");
        if (!found) continue;
        EXPECT_EQ(hit.collider->GetGameObject().Name(), test.hit);
        EXPECT_NEAR(hit.distance, test.distance, 1e-4f);
        // The point is checked against the expected distance along the ray, so it has to agree
        // with the table and not just with hit.distance.
        EXPECT_NEAR(glm::length(hit.point - test.ray.GetPoint(test.distance)), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(hit.normal - test.normal), 0.0f, 1e-4f);
    }
}

TEST_F(RaycastFixture, RaycastAllReportsEveryHitNearestFirst) {
    std::vector<RaycastHit> hits;
    const Ray ray{{-10, 0, 10}, Math::RIGHT};
    // Eight of the nine objects lie on this line. Near sits at z 5 and ends at 5.5, so the ray at
    // z 10 passes it by.
    ASSERT_EQ(Physics::RaycastAll(ray, INFINITY, ALL_LAYERS, QueryTriggers::Collide, hits), 8);
    std::vector<std::string> names;
    for (const RaycastHit& hit : hits) names.push_back(hit.collider->GetGameObject().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Box", "Turned", "Ball", "Capsule", "Trigger", "Layer5", "Far", "Stretched"}));
    // Within 25 units are the box at 9 and the turned box's edge at 20 - 1.414 = 18.586.
    EXPECT_EQ(Physics::RaycastAll(ray, 25, ALL_LAYERS, QueryTriggers::Ignore, hits), 2) << "the ball is 29 away";
}

TEST_F(RaycastFixture, RaysSeeMovedObjectsAfterTheStepOrASyncAndChangedCollidersAtOnce) {
    // Box is the first object the fixture creates, and the test relies on it being the first root.
    GameObject& box = *runtime.Scenes().ActiveScene().RootObjects().front();
    const Ray ray{{0, 0, 0}, Math::FORWARD};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, 100, ALL_LAYERS, QueryTriggers::Ignore, hit));
    EXPECT_FLOAT_EQ(hit.distance, 9) << "colliders created since the last step are seen at once";

    // Moving the transform alone does not move what rays see. The next query still reports 9, and
    // 19 appears only after a frame has run.
    box.GetTransform().SetPosition({0, 0, 20});
    ASSERT_TRUE(Physics::Raycast(ray, 100, ALL_LAYERS, QueryTriggers::Ignore, hit));
    EXPECT_FLOAT_EQ(hit.distance, 9) << "seen where the last sync left it";
    runtime.Frame();
    ASSERT_TRUE(Physics::Raycast(ray, 100, ALL_LAYERS, QueryTriggers::Ignore, hit));
    EXPECT_FLOAT_EQ(hit.distance, 19);

    box.GetTransform().SetPosition({0, 0, 30});
    // Brings the moved transform into the physics world without running a frame: 30 - 1 = 29.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(ray, 100, ALL_LAYERS, QueryTriggers::Ignore, hit));
    EXPECT_FLOAT_EQ(hit.distance, 29);

    // A depth of 4 puts the near face 2 units before the centre, so 30 - 2 = 28 with no sync in
    // between.
    box.GetComponent<BoxCollider>()->SetSize({2, 2, 4});
    ASSERT_TRUE(Physics::Raycast(ray, 100, ALL_LAYERS, QueryTriggers::Ignore, hit));
    EXPECT_FLOAT_EQ(hit.distance, 28) << "a resized collider is seen at once";

    // Turned on only after the stale reading above has been checked; with it on from the start,
    // that query would report 19 instead of 9.
    Physics::World().SetAutoSyncTransforms(true);
    box.GetTransform().SetPosition({0, 0, 40});
    ASSERT_TRUE(Physics::Raycast(ray, 100, ALL_LAYERS, QueryTriggers::Ignore, hit));
    EXPECT_FLOAT_EQ(hit.distance, 38) << "every query syncs first";

    box.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(ray, 100, ALL_LAYERS, QueryTriggers::Ignore, hit)) << "a disabled collider is gone at once";
}

// Random rays through a crowd of every kind of shape, large ones included: the grid walk must
// find exactly what testing every collider finds.
TEST(Raycast, GridWalkFindsTheSameNearestHitAsTestingEveryCollider) {
    Runtime runtime;
    // The fixed seed repeats the same sequence of draws on each run. All draws share this
    // generator, so adding or removing one changes every later shape and ray.
    RandomGenerator random(11);
    std::vector<Collider*> colliders;
    for (int i = 0; i < 400; ++i) {
        GameObject& object = runtime.CreateGameObject("Thing");
        object.GetTransform().SetPosition({random.Range(-40.0f, 40.0f), random.Range(-5.0f, 5.0f), random.Range(-40.0f, 40.0f)});
        object.GetTransform().SetRotation(Math::Euler({random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), 0}));
        // Ten of the 400 objects are large. Since 40 is not a multiple of 3, they fall on all
        // three kinds: object 0 is a box, 40 a sphere and 80 a capsule.
        const float size = i % 40 == 0 ? random.Range(15.0f, 40.0f) : random.Range(0.3f, 4.0f);
        switch (i % 3) {
            case 0: colliders.push_back(&object.AddComponent<BoxCollider>()); static_cast<BoxCollider*>(colliders.back())->SetSize({size, 0.5f, size * 0.3f}); break;
            case 1: colliders.push_back(&object.AddComponent<SphereCollider>()); static_cast<SphereCollider*>(colliders.back())->SetRadius(size * 0.4f); break;
            default: colliders.push_back(&object.AddComponent<CapsuleCollider>()); static_cast<CapsuleCollider*>(colliders.back())->SetHeight(size); break;
        }
    }
    // Taken once, after every object is placed and sized. Nothing moves later, so these shapes
    // stay valid for all the rays.
    std::vector<Geometry::WorldShape> shapes;
    for (Collider* c : colliders) shapes.push_back(c->WorldShape());
    int hits = 0;
    for (int r = 0; r < 400; ++r) {
        const Vector3 origin(random.Range(-60.0f, 60.0f), random.Range(-10.0f, 10.0f), random.Range(-60.0f, 60.0f));
        // Normalized so that distances along the ray are in world units and can be compared with
        // maxDistance.
        const Vector3 direction = Math::Normalized(Vector3(random.Range(-1.0f, 1.0f), random.Range(-0.3f, 0.3f), random.Range(-1.0f, 1.0f)));
        const Ray ray{origin, direction};
        // Every fourth ray has no limit, so the walk is also tried with an infinite range.
        const float maxDistance = r % 4 == 0 ? INFINITY : random.Range(1.0f, 60.0f);
        // FLT_MAX stands for "no hit" until a shape within range replaces it.
        float nearest = FLT_MAX;
        for (const Geometry::WorldShape& shape : shapes) {
            float distance;
            Vector3 normal;
            if (Geometry::Raycast(shape, ray, maxDistance, distance, normal)) nearest = std::min(nearest, distance);
        }
        RaycastHit hit;
        const bool found = Physics::Raycast(ray, maxDistance, ALL_LAYERS, QueryTriggers::Collide, hit);
        // Hit or miss must agree before distances are compared; the ray number in the message
        // tells which ray to replay.
        ASSERT_EQ(found, nearest != FLT_MAX) << "ray " << r;
        if (found) {
            ++hits;
            // Only the distance is compared, not the collider, as overlapping shapes can be hit at
            // nearly the same distance.
            EXPECT_NEAR(hit.distance, nearest, 1e-3f) << "ray " << r;
        }
    }
    // If nearly every ray missed, both methods would agree without showing much.
    EXPECT_GT(hits, 50) << "enough rays should hit to mean something";
}

}  // namespace
}  // namespace Engine
