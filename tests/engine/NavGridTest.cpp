#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/nav/NavGrid.h"

namespace Engine::Testing {
namespace {

// A 10 x 10 ground of unit cells from (-5, -5); Cell(x, z) is the centre of cell (x, z).
Vector3 Cell(float x, float z) { return {-4.5f + x, 0, -4.5f + z}; }

// The grid with exactly the listed cells blocked (each by a post far thinner than a cell).
NavGrid GridBlocking(const std::vector<std::pair<int, int>>& blocked) {
    std::vector<NavBox> posts;
    for (const auto& [x, z] : blocked) {
        NavBox post;
        post.center = Cell(float(x), float(z)) + Vector3(0, 0.5f, 0);
        post.halfSize = {0.05f, 0.5f, 0.05f};
        posts.push_back(post);
    }
    NavRect ground;
    ground.halfSize = {5, 5};
    NavGrid grid;
    EXPECT_TRUE(grid.Bake({ground}, posts, 0, 1, 0.3f, 2));
    return grid;
}

TEST(NavGridTest, BlockedCellsInEveryRectangleMatchACountCellByCell) {
    const NavGrid grid = GridBlocking({{0, 0}, {3, 1}, {4, 1}, {9, 2}, {5, 5}, {0, 9}, {9, 9}, {2, 7}});
    ASSERT_EQ(grid.Width(), 10);
    ASSERT_EQ(grid.WalkableCount(), 92);
    for (int z0 = 0; z0 < 10; ++z0)
        for (int z1 = z0; z1 < 10; ++z1)
            for (int x0 = 0; x0 < 10; ++x0)
                for (int x1 = x0; x1 < 10; ++x1) {
                    int count = 0;
                    for (int z = z0; z <= z1; ++z)
                        for (int x = x0; x <= x1; ++x) count += grid.IsWalkable(x, z) ? 0 : 1;
                    ASSERT_EQ(grid.BlockedIn(x0, z0, x1, z1), count) << x0 << "," << z0 << " - " << x1 << "," << z1;
                }
}

TEST(NavGridTest, LineOfSightSeesPastBlockedCellsBesideTheLineAndNeverThroughOne) {
    // Blocked: (5, 5), the first cell of a wall, and one side of the corner between (1, 7) and (2, 8).
    const NavGrid grid = GridBlocking({{5, 5}, {8, 0}, {8, 1}, {8, 2}, {2, 7}});
    struct Case {
        const char* what;
        Vector3 a, b;
        bool clear;
    };
    const Case cases[] = {
        {"nothing blocked between the end cells", Cell(0, 0), Cell(4, 3), true},
        {"blocked cells between the end cells but off the line", Cell(2, 8), Cell(8, 4), true},
        {"the same the other way round", Cell(8, 4), Cell(2, 8), true},
        {"straight through a blocked cell", Cell(2, 5), Cell(9, 5), false},
        {"a diagonal through a blocked cell", Cell(3, 3), Cell(7, 7), false},
        {"into the wall", Cell(6, 1), Cell(9, 1), false},
        {"through a corner with one side cell blocked", Cell(1, 7), Cell(2, 8), false},
        {"from a blocked cell", Cell(5, 5), Cell(0, 0), false},
        {"to a point off the ground", Cell(0, 0), Cell(0, 12), false},
        {"within one cell", Cell(0, 0) + Vector3(0.2f, 0, 0.1f), Cell(0, 0), true},
    };
    for (const Case& c : cases) EXPECT_EQ(grid.LineOfSight(c.a, c.b), c.clear) << c.what;
}

}  // namespace
}  // namespace Engine::Testing
