/*
 * Checks the maths under the scene: parent and child transforms, quaternion helpers and the seeded
 * random generator. Transforms are tested on objects in a Runtime without running a frame, so
 * their conversions must be up to date right after each setter. Most results are compared within a
 * tolerance, but Euler and LookRotation are also held to plain reference formulas bit for bit.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace Engine {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(TransformTest, WorldAndLocalConversionsThroughAParent) {
    Runtime runtime;
    GameObject& parent = runtime.CreateGameObject("Parent");
    GameObject& child = runtime.CreateGameObject("Child");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetRotation(Math::Euler({0, 90, 0}));
    parent.GetTransform().SetLocalScale({2, 2, 2});
    child.GetTransform().SetPosition({0, 1, 5});

    child.GetTransform().SetParent(&parent.GetTransform());
    ExpectNear(child.GetTransform().Position(), {0, 1, 5});  // world position stays
    // The child is at (-10, 1, 5) from the parent. Undoing the 90 degree turn gives (-5, 1, -10),
    // and halving for the scale of 2 gives this.
    ExpectNear(child.GetTransform().LocalPosition(), {-2.5f, 0.5f, -5});
    ExpectNear(parent.GetTransform().Forward(), {1, 0, 0});  // turning 90 degrees about up faces +X
    // Scale, then turn, then move: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (12, 0, 0).
    ExpectNear(parent.GetTransform().TransformPoint({0, 0, 1}), {12, 0, 0});
    ExpectNear(parent.GetTransform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});

    parent.GetTransform().SetPosition({20, 0, 0});
    // The parent moved by 10 along X and the child, whose local values did not change, moves with
    // it from 0 to 10.
    ExpectNear(child.GetTransform().Position(), {10, 1, 5});
    EXPECT_EQ(parent.GetTransform().ChildCount(), 1);
    child.GetTransform().SetParent(nullptr, false);
    ExpectNear(child.GetTransform().Position(), {-2.5f, 0.5f, -5});  // local values kept as world ones
    EXPECT_EQ(parent.GetTransform().ChildCount(), 0);
}

TEST(QuaternionTest, LookRotationAngleAndRotateTowards) {
    const Quaternion identity(1, 0, 0, 0);
    ExpectNear(Math::LookRotation({0, 0, 1}) * Math::FORWARD, {0, 0, 1});
    ExpectNear(Math::LookRotation({1, 0, 1}) * Math::FORWARD, Math::Normalized({1, 0, 1}));
    ExpectNear(Math::LookRotation({0, 1, 0}) * Math::FORWARD, {0, 1, 0});  // along up: still a rotation
    EXPECT_EQ(Math::LookRotation({0, 0, 0}), identity);

    struct Case {
        Vector3 euler;
        float angle;
    };
    // The angle has no sign: a turn of -45 degrees measures 45.
    for (const Case& c : {Case{{0, 0, 0}, 0}, Case{{0, 90, 0}, 90}, Case{{0, 180, 0}, 180}, Case{{0, -45, 0}, 45},
                          Case{{0, 0.01f, 0}, 0}})  // below the dot threshold: no angle at all
        EXPECT_NEAR(Math::Angle(identity, Math::Euler(c.euler)), c.angle, 0.05f) << c.euler.y;

    const Quaternion target = Math::Euler({0, 90, 0});
    // 30 of the 90 degrees are covered, which leaves 60; a limit of 200 is more than the whole way
    // and gives the target itself.
    const Quaternion step = Math::RotateTowards(identity, target, 30);
    EXPECT_NEAR(Math::Angle(identity, step), 30, 0.05f);
    EXPECT_NEAR(Math::Angle(step, target), 60, 0.05f);
    EXPECT_EQ(Math::RotateTowards(identity, target, 200), target) << "never overshoots";

    for (const Vector3 e : {Vector3(10, 20, 30), Vector3(350, 90, 0), Vector3(45, 200, 10)}) {
        const Quaternion q = Math::Euler(e);
        // Compares rotations rather than angles, because the same rotation can be written in
        // several ways: 350 degrees may come back as -10.
        EXPECT_NEAR(Math::Angle(q, Math::Euler(Math::EulerAngles(q))), 0, 0.1f);
    }
}

// The rotation helpers must give, to the bit, what their plain formulas give: recorded runs and
// traces depend on every float of the poses and facings built from them.
TEST(QuaternionTest, EulerAndLookRotationMatchThePlainFormulasToTheBit) {
    // Compares bytes because == takes -0 and +0 as equal, which would hide a difference in sign.
    auto same = [](const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    auto plainEuler = [](const Vector3& d) {
        // Read from right to left: the turn about Z is applied first, then X, then Y. Another
        // order gives another rotation.
        return glm::angleAxis(d.y * Math::DEG_TO_RAD, Math::UP) * glm::angleAxis(d.x * Math::DEG_TO_RAD, Math::RIGHT) *
               glm::angleAxis(d.z * Math::DEG_TO_RAD, Math::FORWARD);
    };
    // Includes negative zeros, angles too small for a normal float and two full turns, where a
    // shortcut for zero angles could differ from the full product.
    for (const Vector3 d : {Vector3(0), Vector3(-0.0f, 0, -0.0f), Vector3(4, -7.5f, 0), Vector3(0, 0, -5),
                            Vector3(-25, 0, -5), Vector3(1e-44f, -1e-44f, 0), Vector3(10, 20, 30), Vector3(0, -0.0f, 720)})
        EXPECT_TRUE(same(Math::Euler(d), plainEuler(d))) << d.x << " " << d.y << " " << d.z;

    auto plainLook = [](const Vector3& forward, const Vector3& up) {
        const Vector3 f = Math::Normalized(forward);
        if (f == Vector3(0)) return Quaternion(1, 0, 0, 0);
        Vector3 r = glm::cross(up, f);
        // A direction along up makes the cross product almost zero, and normalizing that would
        // give no usable axis. (1e-7, 1, 0) with the plain up has a length of about 1e-7 and comes
        // in here.
        if (glm::length(r) < 1e-6f) {
            // Picks an axis well away from the direction, so this cross product cannot vanish as
            // well.
            r = glm::cross(std::abs(f.x) < 0.9f ? Math::RIGHT : Math::FORWARD, f);
            // For a unit direction this gives r back except for rounding, but the rounding counts
            // in a comparison to the bit.
            r = glm::cross(glm::cross(f, r), f);
        }
        r = glm::normalize(r);
        return glm::normalize(glm::quat_cast(glm::mat3(r, glm::cross(f, r), f)));
    };
    const Vector3 tilted = Math::Normalized({0.3f, 1, -0.2f});
    for (const Vector3 f : {Vector3(0, 0, 1), Vector3(1, 0, 1), Vector3(0, 1, 0), Vector3(0, -3, 0), Vector3(0),
                            Vector3(3, -2, 7), Vector3(1e-7f, 1, 0), Vector3(-0.0f, 0, -1), Vector3(-1, 0.001f, 0)})
        for (const Vector3 up : {Math::UP, tilted})
            EXPECT_TRUE(same(Math::LookRotation(f, up), plainLook(f, up))) << f.x << " " << f.y << " " << f.z;
}

TEST(RandomTest, SeededRangesStayInsideTheirBounds) {
    RandomGenerator a(42), b(42);
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 10000; ++i) {
        const int n = a.Range(0, 3);
        EXPECT_EQ(n, b.Range(0, 3)) << "the same seed gives the same sequence";
        EXPECT_TRUE(n >= 0 && n < 3);
        sawMin |= n == 0;
        sawMaxMinusOne |= n == 2;
        const float f = a.Range(-1.0f, 1.0f);
        // The result is not needed; the draw keeps b in step with a, or the next integers would no
        // longer match.
        b.Range(-1.0f, 1.0f);
        EXPECT_TRUE(f >= -1.0f && f <= 1.0f);
    }
    // Over 10000 draws both ends must turn up: 0 is included, and 2 is the largest because the
    // integer maximum is left out.
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    EXPECT_EQ(a.Range(5, 5), 5);
    // An empty or reversed integer range gives its first argument.
    EXPECT_EQ(a.Range(5, 2), 5);
    EXPECT_EQ(a.Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
}  // namespace Engine
