/*
 * Builds walkable ground from surfaces and obstacles in a running scene and checks what agents can
 * do on it. The ground is ready after the surface's first frame or as soon as an agent asks for a
 * path, and an obstacle added later leads to a new path in the next frame. The LogCapture takes
 * part in the checks: bad surfaces, surfaces left out and bad field values are expected as entries
 * that name the object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/content/ContentSceneSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSystem.h"

namespace Engine::Testing {
namespace {

struct NavSurfaceTest : ::testing::Test {
    // Declared before the runtime, so it already listens while the runtime is built and still does
    // while it is destroyed.
    LogCapture log;
    Runtime runtime;

    NavSurface& AddSurface(const std::string& name, Vector3 position, Vector3 size) {
        GameObject& object = runtime.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        NavSurface& surface = object.AddComponent<NavSurface>();
        surface.SetSize(size);
        return surface;
    }
    NavObstacle& AddObstacle(Vector3 position, Vector3 size) {
        GameObject& object = runtime.CreateGameObject("Crate");
        object.GetTransform().SetPosition(position);
        NavObstacle& obstacle = object.AddComponent<NavObstacle>();
        obstacle.SetSize(size);
        return obstacle;
    }
    NavAgent& AddAgent(Vector3 position) {
        GameObject& object = runtime.CreateGameObject("Walker");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<NavAgent>();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Frame();
    }
};

struct BadSurfaceCase {
    const char* name;
    // Gets the fixture as well as the surface, since one case spoils the ground by adding a crate
    // instead of changing the surface.
    std::function<void(NavSurfaceTest&, NavSurface&)> spoil;
    const char* message;
};

TEST_F(NavSurfaceTest, ASurfaceWithNoWalkableCellIsReportedByNameAndAgentsOnItStandStill) {
    const BadSurfaceCase cases[] = {
        {"no area", [](NavSurfaceTest&, NavSurface& s) { s.SetSize({0, 0, 10}); }, "no walkable cell"},
        {"covered by a crate", [](NavSurfaceTest& f, NavSurface&) { f.AddObstacle({0, 0.5f, 0}, {6, 1, 6}); },
         "no walkable cell"},
        {"narrower than a cell", [](NavSurfaceTest&, NavSurface& s) { s.SetSize({0.1f, 0, 4}); }, "no walkable cell"},
        {"cell size 0", [](NavSurfaceTest&, NavSurface& s) { s.SetCellSize(0); }, "cell size 0"},
    };
    for (const BadSurfaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below are per case, so earlier entries must go.
        log.Clear();
        NavSurface& surface = AddSurface("Pavement", {0, 0, 0}, {4, 0, 4});
        // The surface is spoiled before its first frame, so the bake sees only the spoiled state.
        c.spoil(*this, surface);
        NavAgent& agent = AddAgent({1, 0, 1});
        Frames(1);  // the surface starts and bakes

        EXPECT_EQ(log.Count(LogLevel::Error, "Pavement (Engine::NavSurface)"), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, c.message), 1);
        EXPECT_FALSE(runtime.GetSystem<NavSystem>().HasGround());
        EXPECT_FALSE(agent.SetDestination({-1, 0, -1}));
        EXPECT_FALSE(agent.SetDestination({-1, 0, -1}));
        EXPECT_EQ(log.Count(LogLevel::Warning, "Walker (Engine::NavAgent)"), 1) << "said once, not every call";
        Frames(10);
        EXPECT_EQ(agent.GetTransform().Position(), Vector3(1, 0, 1));

        // Destruction waits for the frame below; without it the old surface and agent would still
        // be there when the next case adds its own.
        runtime.Scenes().ActiveScene().ForEachObject([](GameObject& object) { Destroy(object); });
        Frames(1);
    }
}

TEST_F(NavSurfaceTest, SurfacesAtOneHeightJoinAndOneAtAnotherIsLeftOutByName) {
    // Street covers x from -10 to 0 and Square from 0 to 10, so they meet at x = 0 and the walk
    // from -8 to 8 crosses the seam.
    AddSurface("Street", {-5, 0, 0}, {10, 0, 4});
    AddSurface("Square", {5, 0, 0}, {10, 0, 4});
    AddSurface("Roof", {0, 3, 8}, {4, 0, 4});
    NavAgent& agent = AddAgent({-8, 0, 0});
    // No frame has run yet, so the ground has to be built by the time this call needs it.
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));

    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Roof (Engine::NavSurface): lies at height 3"), 1);
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete) << "from one surface onto the other";
    Frames(400);
    EXPECT_LT(Math::Distance(agent.GetTransform().Position(), {8, 0, 0}), 0.01f);

    // The point lies 3 above the ground and 6 beyond its edge at z = 2, so the nearest the walk
    // can end is (0, 0, 2).
    agent.SetDestination({0, 3, 8});
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Partial) << "the roof is not part of the ground";
    Frames(300);
    EXPECT_LT(Math::Distance(agent.GetTransform().Position(), {0, 0, 2}), 0.2f) << "the edge nearest the roof";
}

TEST_F(NavSurfaceTest, AnObstacleEnabledAfterTheBakeIsCarvedBeforeTheNextUse) {
    AddSurface("Street", {0, 0, 0}, {10, 0, 10});
    NavAgent& agent = AddAgent({0, 0, -4});
    ASSERT_TRUE(agent.SetDestination({0, 0, 4}));
    EXPECT_EQ(agent.PathCorners().size(), 1u) << "straight across the open street";

    // A bench put down across the way while the agent walks: the path is planned again around it.
    NavObstacle& bench = AddObstacle({0, 0.5f, 0}, {6, 1, 1});
    // The bench spans x from -3 to 3 on a street from -5 to 5, which leaves a way round on both
    // sides. One frame has to be enough for the agent to have its new path.
    Frames(1);
    EXPECT_GE(agent.PathCorners().size(), 2u);
    bool entered = false;
    for (int i = 0; i < 600 && agent.HasPath(); ++i) {
        runtime.Frame();
        const Vector3 p = agent.GetTransform().Position();
        const NavBox box = bench.WorldBox();
        entered = entered || (std::abs(p.x - box.center.x) < box.halfSize.x && std::abs(p.z - box.center.z) < box.halfSize.z);
    }
    EXPECT_FALSE(entered);
    EXPECT_LT(Math::Distance(agent.GetTransform().Position(), {0, 0, 4}), 0.01f);
}

TEST_F(NavSurfaceTest, ASceneFileSetsTheGroundObstaclesAndAgents) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "tapewise-nav-scene";
    fs::create_directories(folder / "scenes");
    // Each temporary stream is closed at the end of its statement, so both files are complete
    // before the scene is loaded.
    std::ofstream(folder / "build.json") << R"({"scenes": ["Street"]})";
    std::ofstream(folder / "scenes" / "Street.json") << R"({"objects": [
        {"id": "street", "name": "Street", "components": [{"type": "NavSurface",
            "fields": {"_size": [8, 0, 4], "_cellSize": 0.5, "_agentRadius": 0.5, "_agentHeight": 1.5}}]},
        {"id": "crate", "name": "Crate", "transform": {"position": [0, 0.5, 0]},
            "components": [{"type": "NavObstacle", "fields": {"_center": [1, 0, 0], "_size": [1, 1, 4]}}]},
        {"id": "sign", "name": "Sign", "transform": {"position": [-2, 2, 0]},
            "components": [{"type": "NavObstacle", "fields": {"_size": [1, 0.2, 1]}}]},
        {"id": "walker", "name": "Walker", "transform": {"position": [-3, 0, 0]},
            "components": [{"type": "NavAgent", "fields": {"_speed": -1, "_angularSpeed": 90, "_radius": 0.3}}]}
    ]})";
    runtime.Content() = folder.string();
    ContentSceneSource source(runtime.Content());
    ASSERT_TRUE(source.Attach(runtime.Scenes()));
    runtime.Scenes().LoadScene("Street");
    Frames(1);
    // The scene was built in the frame above, so the files are no longer needed.
    fs::remove_all(folder);

    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    NavSurface* street = runtime.FindFirstObjectOfType<NavSurface>();
    NavAgent* walker = runtime.FindFirstObjectOfType<NavAgent>();
    ASSERT_NE(street, nullptr);
    ASSERT_NE(walker, nullptr);
    // 16 x 8 cells; the crate (x 0.5 to 1.5, across the whole street) blocks the four columns whose
    // centres lie within the radius 0.5 of it; the sign hangs above the agents' height.
    EXPECT_EQ(street->WalkableCellCount(), 16 * 8 - 4 * 8);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Walker (Engine::NavAgent): _speed cannot be negative"), 1);
    EXPECT_EQ(walker->Speed(), 0.0f);
    EXPECT_EQ(walker->AngularSpeed(), 90.0f);
    EXPECT_EQ(walker->Radius(), 0.3f);
    walker->SetSpeed(4);
    ASSERT_TRUE(walker->SetDestination({3, 0, 0}));
    EXPECT_EQ(walker->PathStatus(), NavPathStatus::Partial) << "the crate splits the street in two";
}

}  // namespace
}  // namespace Engine::Testing
