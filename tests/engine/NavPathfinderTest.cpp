/*
 * Checks when NavPathfinder answers with a straight line and when it has to search the grid, by
 * the number of corners and by whether LastOpenedCount() shows that cells were opened.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/nav/NavGrid.h"
#include "engine/nav/NavPathfinder.h"

namespace Engine::Testing {
namespace {

// Open ground 40 x 200 from (-20, -100) in cells of 0.25, with a 2 x 2 crate at (0, 0).
NavGrid Ground() {
    NavRect ground;
    ground.halfSize = {20, 100};
    NavBox crate;
    crate.center = {0, 0.5f, 0};
    crate.halfSize = {1, 0.5f, 1};
    NavGrid grid;
    EXPECT_TRUE(grid.Bake({ground}, {crate}, 0, 0.25f, 0.4f, 2));
    return grid;
}

TEST(NavPathfinderTest, RoutesOverOpenGroundGoStraightAndOnlyThoseAroundTheCrateTurn) {
    struct Case {
        const char* what;
        Vector3 from, to;
        size_t corners;  // the end counted
        bool searched;
    };
    // In the second case the straight line misses the crate: at x = 1 it runs at z = -4.5, while
    // the crate ends at z = -1. The crate still lies in the rectangle spanned by the two ends, and
    // a search is expected. The fourth route covers 180 units in z, which is 720 cells of 0.25;
    // the first, with 320, needs no search.
    const Case cases[] = {
        {"open ground beside the crate", {5, 0, -40}, {8, 0, 40}, 1, false},
        {"the crate between the ends: the search bends round it", {-10, 0, -10}, {10, 0, 0}, 2, true},
        {"the crate on the line", {0, 0, -10}, {0, 0, 10}, 3, true},
        {"open ground, but too long a route (720 cells) to go without the search", {5, 0, -90}, {8, 0, 90}, 1, true},
        {"a start off the ground comes onto it first", {25, 0, -40}, {8, 0, 40}, 2, true},
    };
    const NavGrid grid = Ground();
    for (const Case& c : cases) {
        NavPathfinder finder;
        std::vector<Vector3> corners;
        EXPECT_EQ(finder.FindPath(grid, c.from, c.to, corners), NavPathStatus::Complete) << c.what;
        EXPECT_EQ(corners.size(), c.corners) << c.what;
        EXPECT_EQ(finder.LastOpenedCount() > 0, c.searched) << c.what;
        ASSERT_FALSE(corners.empty()) << c.what;
        EXPECT_EQ(corners.back(), c.to) << c.what;
    }
}

}  // namespace
}  // namespace Engine::Testing
