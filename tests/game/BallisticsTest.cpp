// The ballistic launch speed: the worked example, where the offset goes, and the two degenerate
// targets (above the launch line: still finite; on it: infinity).

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "game/debug/MathUtility.h"

namespace Testing {
namespace {

using Core::Helpers::MathUtility;
using Engine::Vector3;

TEST(BallisticsTest, LaunchSpeedForATargetAtAGivenAngle) {
    Engine::Runtime runtime;
    Engine::Physics::SetGravity({0, -9.81f, 0});
    struct Case {
        Vector3 start, target;
        float angle, offset;
        float expected;
        const char* what;
    } cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 45, 0, std::sqrt(9.81f * 10), "the worked example"},
        {{2, 1, 3}, {2, 1, 13}, 45, 0, std::sqrt(9.81f * 10), "only differences count, along z too"},
        {{0, 0, 0}, {5, 0, 0}, 45, 5, std::sqrt(9.81f * 10), "the offset lengthens the horizontal distance"},
        {{0, 0, 0}, {10, 0, 0}, 45, -5, std::sqrt(9.81f * 5), "a negative offset shortens it"},
        {{0, 0, 0}, {6, 0, 8}, 30, 0, std::sqrt(9.81f * 100 / (2 * 0.75f * (10 * std::tan(3.1415927f / 6)))),
         "a 30 degree throw over a diagonal distance of 10"},
        {{0, 0, 0}, {10, 20, 0}, 45, 0, std::sqrt(9.81f * 100 / (2 * 0.5f * 10)),
         "above the launch line: no throw reaches it, yet the figure is finite"},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MathUtility::GetBallisticsPushForce(c.start, c.target, c.angle, c.offset), c.expected, 1e-3f) << c.what;
    EXPECT_NEAR(MathUtility::GetBallisticsPushForce({0, 0, 0}, {10, 0, 0}, 45, 0), 9.905f, 0.001f);
}

TEST(BallisticsTest, ATargetOnTheLaunchLineNeedsAnInfiniteSpeed) {
    Engine::Runtime runtime;
    Engine::Physics::SetGravity({0, -9.81f, 0});
    // tan(0) is exact, so the line is hit exactly: 0 divided by nothing else.
    EXPECT_TRUE(std::isinf(MathUtility::GetBallisticsPushForce({0, 0, 0}, {10, 0, 0}, 0, 0)));
    // At 45 degrees the line is y = x as far as float tan allows.
    const float speed = MathUtility::GetBallisticsPushForce({0, 0, 0}, {10, 10 * std::tan(45 * 3.1415927f / 180), 0}, 45, 0);
    EXPECT_TRUE(std::isinf(speed)) << speed;
}

}  // namespace
}  // namespace Testing
