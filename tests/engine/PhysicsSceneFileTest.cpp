/*
 * Writes a small content folder to the temporary directory, loads its scene and checks that
 * collider and body components, 3D and 2D, hold the values given in the JSON. One frame is run
 * between loading and reading, so that the objects are in the scene and the physics world has made
 * its contacts. A contact count then shows that the fields also take effect in the simulation.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "engine/content/ContentSceneSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"

namespace Engine {
namespace {

void WriteFile(const std::string& path, const std::string& text) {
    // Creates each parent folder in turn: "/a/b/c.json" gives "/a", then "/a/b". The search starts
    // at 1 to skip a leading slash, and mkdir failing on a folder that already exists is ignored.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // A fatal assertion leaves only this helper; the test that called it goes on.
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

// The check of found keeps the first match; with no match the result is null. The test
// dereferences it directly, so the names there must match the JSON.
GameObject* Find(Scene& scene, const std::string& name) {
    GameObject* found = nullptr;
    scene.ForEachObject([&](GameObject& o) {
        if (!found && o.Name() == name) found = &o;
    });
    return found;
}

// An enemy area, a walking character and a money counter as a scene author writes them.
TEST(PhysicsSceneFile, CollidersAndBodiesTakeTheirFieldsFromTheSceneFile) {
    const std::string folder = ::testing::TempDir() + "tapewise_physics_scene";
    WriteFile(folder + "/build.json", R"({"scenes": ["Level"]})");
    WriteFile(folder + "/scenes/Level.json", R"({"objects": [
        {"id": "area", "name": "Area", "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 1, 0], "size": [6, 2, 6]}}]},
        {"id": "walker", "name": "Walker", "transform": {"position": [2, 1, 0]}, "components": [
            {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false, "mass": 70}},
            {"type": "CapsuleCollider", "fields": {"radius": 0.25, "height": 3, "axis": "Z"}}]},
        {"id": "ball", "name": "Ball", "components": [{"type": "SphereCollider", "fields": {"radius": 2}}]},
        {"id": "counter", "name": "Counter", "components": [
            {"type": "Rigidbody2D", "fields": {"simulated": true, "gravityScale": 0, "bodyType": "Kinematic"}},
            {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [100, 100], "offset": [10, 0]}}]}
    ]})");
    Runtime runtime;
    runtime.Content() = folder;
    ContentSceneSource source(runtime.Content());
    // Started before attaching and loading, so that errors from either are counted below.
    LogCapture log;
    ASSERT_TRUE(source.Attach(runtime.Scenes()));
    runtime.Scenes().LoadScene("Level");
    runtime.Frame();
    ASSERT_EQ(log.Count(LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries().front().text);
    Scene& scene = runtime.Scenes().ActiveScene();

    const BoxCollider& area = *Find(scene, "Area")->GetComponent<BoxCollider>();
    EXPECT_TRUE(area.IsTrigger());
    EXPECT_EQ(area.Center(), Vector3(0, 1, 0));
    EXPECT_EQ(area.Size(), Vector3(6, 2, 6));
    const GameObject& walker = *Find(scene, "Walker");
    const Rigidbody& body = *walker.GetComponent<Rigidbody>();
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_FALSE(body.UseGravity());
    EXPECT_FLOAT_EQ(body.Mass(), 70);
    const CapsuleCollider& capsule = *walker.GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule.Axis(), CapsuleAxis::Z);
    EXPECT_FLOAT_EQ(capsule.Radius(), 0.25f);
    EXPECT_FLOAT_EQ(capsule.Height(), 3);
    EXPECT_FLOAT_EQ(Find(scene, "Ball")->GetComponent<SphereCollider>()->Radius(), 2);
    // The area spans x -3 to 3 and y 0 to 2, and the walker at (2, 1, 0) is inside. The ball
    // overlaps the area too but has no body, so it adds no contact.
    EXPECT_EQ(PhysicsSystem::For(runtime).World().ContactCount(), 1) << "the walker stands in the area";

    const GameObject& counter = *Find(scene, "Counter");
    const Rigidbody2D& body2D = *counter.GetComponent<Rigidbody2D>();
    EXPECT_FLOAT_EQ(body2D.GravityScale(), 0);
    EXPECT_EQ(body2D.BodyType(), RigidbodyType2D::Kinematic);
    const BoxCollider2D& box2D = *counter.GetComponent<BoxCollider2D>();
    EXPECT_TRUE(box2D.IsTrigger());
    EXPECT_EQ(box2D.Size(), Vector2(100, 100));
    EXPECT_EQ(box2D.Offset(), Vector2(10, 0));
}

}  // namespace
}  // namespace Engine
