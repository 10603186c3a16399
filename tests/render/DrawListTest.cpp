/*
 * Checks what the render system puts into its draw list, with no graphics device involved: which
 * renderers are listed, how they are grouped into batches, and with which matrix and colour. The
 * fixture joins a runtime, a tagged main camera and a back end that only counts; a typical test
 * adds things, runs a frame and reads the list. The list describes the last frame run, so a change
 * to the scene shows only after another Frame(). Instances carry no names, so the tests recognise
 * them by position or colour.
 */
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSystem.h"

namespace Engine {
namespace {

// The render system gets a pointer to the renderer held here, so a Scene must stay where it was
// built: a copy or a move would leave that pointer aimed at the old one.
struct Scene {
    Runtime runtime;
    NullRenderer renderer;
    Scene() {
        runtime.GetSystem<ScreenSystem>().SetSize({1080, 1920});
        // 50 units behind the origin, looking along +Z: about 16 units each way are in view there.
        GameObject& camera = runtime.CreateGameObject("Camera");
        camera.SetTag(std::string(Camera::MAIN_CAMERA_TAG));
        camera.GetTransform().SetPosition({0, 0, -50});
        camera.AddComponent<Camera>();
        runtime.GetSystem<RenderSystem>().SetBackend(&renderer);
    }
    // The position is local: the parent is set first, so {1, 0, 0} under a parent at x = 10 with
    // scale 2 ends at x = 12. Measures other than the shape keep the Mesh defaults; a test that
    // needs another radius sets a new mesh on the returned renderer.
    MeshRenderer& Add(MeshShape shape, Color color, Vector3 position = Vector3(0), Transform* parent = nullptr) {
        GameObject& object = runtime.CreateGameObject("Thing");
        if (parent) object.GetTransform().SetParent(parent, false);
        object.GetTransform().SetLocalPosition(position);
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        Mesh mesh;
        mesh.shape = shape;
        renderer.SetMesh(mesh);
        renderer.SetColor(color);
        return renderer;
    }
    // The pointer is dereferenced unchecked: the constructor has already fetched the render
    // system, so it is there to be found.
    const DrawList& List() const { return runtime.FindSystem<RenderSystem>()->CurrentDrawList(); }
};

const Color RED{1, 0, 0, 1}, BLUE{0, 0, 1, 1}, SHADOW{0, 0, 0, 0.3f};

// The shadow is added first and must still come last, because it blends over what is already
// drawn. Each thing has its own x, which serves as its name in the checks.
TEST(DrawListTest, InstancesOfOneMeshAndMaterialFormOneBatchWithTransparentOnesLast) {
    Scene scene;
    scene.Add(MeshShape::Box, SHADOW, {9, 0, 0});
    scene.Add(MeshShape::Sphere, RED, {1, 0, 0});
    scene.Add(MeshShape::Box, RED, {2, 0, 0});
    scene.Add(MeshShape::Sphere, BLUE, {3, 0, 0});
    scene.Add(MeshShape::Box, BLUE, {4, 0, 0});
    scene.runtime.Frame();

    const DrawList& list = scene.List();
    ASSERT_EQ(list.Batches().size(), 3u) << "boxes, spheres (colours travel per instance), the shadow";
    ASSERT_EQ(list.Instances().size(), 5u);
    int next = 0;
    // With batches of 2, 2 and 1 the firsts must be 0, 2 and 4: no gap and no overlap between
    // neighbours.
    for (const DrawBatch& batch : list.Batches()) {
        EXPECT_EQ(batch.first, next) << "batches tile the instances in order";
        next += batch.count;
    }
    EXPECT_EQ(list.Batches().back().material, RenderMaterial::Transparent);
    EXPECT_EQ(list.Batches().back().count, 1);
    // Within a batch the instances keep the order the renderers were enabled in.
    const DrawBatch& boxes = list.Batches()[0].mesh == scene.runtime.GetSystem<RenderSystem>().Meshes().Cube()
                                 ? list.Batches()[0] : list.Batches()[1];
    // Column 3 of a glm matrix is its translation. The red box at x = 2 was added before the blue
    // one at x = 4; the sphere added between them went to its own batch.
    EXPECT_EQ(list.Instances()[size_t(boxes.first)].model[3], glm::vec4(2, 0, 0, 1));
    EXPECT_EQ(list.Instances()[size_t(boxes.first + 1)].model[3], glm::vec4(4, 0, 0, 1));
    EXPECT_EQ(list.Instances()[size_t(boxes.first + 1)].color, BLUE);
    // One call for the sky and one for each batch. The sky is not an instance, so that count stays
    // at 5.
    EXPECT_EQ(scene.renderer.Stats().drawCalls, 1 + 3);
    EXPECT_EQ(scene.renderer.Stats().instances, 5);
}

// Five renderers, two of them listed: zero alpha, a disabled renderer and an inactive object each
// keep one out. Those three stand at the origin, in full view, so culling cannot be what hides
// them.
TEST(DrawListTest, OnlyVisibleThingsAreListedAtTheirWorldPlaceAndSize) {
    Scene scene;
    MeshRenderer& parentRenderer = scene.Add(MeshShape::Box, RED, {10, 0, 0});
    Transform& parent = parentRenderer.GetTransform();
    parent.SetLocalScale(Vector3(2));
    MeshRenderer& child = scene.Add(MeshShape::Sphere, BLUE, {1, 0, 0}, &parent);
    Mesh sphere;
    sphere.shape = MeshShape::Sphere;
    sphere.radius = 0.25f;
    child.SetMesh(sphere);
    scene.Add(MeshShape::Box, {1, 1, 1, 0}, {0, 0, 0});  // fully transparent: nothing to draw
    scene.Add(MeshShape::Box, RED).SetEnabled(false);
    scene.Add(MeshShape::Box, RED).GetGameObject().SetActive(false);
    scene.runtime.Frame();

    const DrawList& list = scene.List();
    ASSERT_EQ(list.Instances().size(), 2u);
    // Box and sphere fall into separate batches whose order does not matter here, so the colour
    // picks out the ball.
    const DrawInstance& ball = list.Instances()[1].color == BLUE ? list.Instances()[1] : list.Instances()[0];
    EXPECT_EQ(ball.model[3], glm::vec4(12, 0, 0, 1)) << "under its scaled parent";
    EXPECT_FLOAT_EQ(glm::length(Vector3(ball.model[0])), 0.5f) << "unit sphere * radius * parent scale";

    // A parent switched off takes its children along.
    parentRenderer.GetGameObject().SetActive(false);
    scene.runtime.Frame();
    EXPECT_TRUE(scene.List().Instances().empty());
}

TEST(DrawListTest, EachThingDrawsAtItsTransformsWorldMatrixToTheBitFrameAfterFrame) {
    // 60 chains of four at odd angles and uneven scales, a renderer at every level: ancestors are
    // shared by many drawn transforms, and there are more transforms than the first table holds.
    Scene scene;
    // A renderer's index is chain * 4 + level, 0 to 239. It travels in the red channel as index /
    // 1000, because batching changes the order: renderer 42, level 2 of chain 10, has red 0.042,
    // and the check rounds that back to 42.
    std::vector<MeshRenderer*> renderers;
    for (int chain = 0; chain < 60; ++chain) {
        Transform* parent = nullptr;
        for (int level = 0; level < 4; ++level) {
            const Color color{float(renderers.size()) / 1000.0f, 0.5f, 0.5f, 1};
            // The roots form a grid from -6 to 4.5 both ways, well inside the view: the check
            // expects every renderer to be listed, so none may be culled.
            const Vector3 at = parent ? Vector3(0.3f, -0.2f, 0.1f * float(level))
                                      : Vector3(1.5f * float(chain % 8 - 4), 1.5f * float(chain / 8 - 4), 0);
            MeshRenderer& renderer = scene.Add(level % 2 ? MeshShape::Sphere : MeshShape::Box, color, at, parent);
            Transform& t = renderer.GetTransform();
            t.SetLocalRotation(Math::Euler({13.0f * float(level), 37.0f + float(chain), -71.0f}));
            t.SetLocalScale({1.1f, 0.7f + 0.1f * float(level), 0.9f});
            renderers.push_back(&renderer);
            parent = &t;
        }
    }
    // A failed ASSERT in here leaves the lambda and not the test, so the second call still runs;
    // the trace tells which of the two failed.
    auto expectWorldMatrices = [&](const char* when) {
        SCOPED_TRACE(when);
        MeshLibrary& meshes = scene.runtime.GetSystem<RenderSystem>().Meshes();
        ASSERT_EQ(scene.List().Instances().size(), renderers.size());
        for (const DrawInstance& instance : scene.List().Instances()) {
            const MeshRenderer& renderer = *renderers[size_t(std::lround(instance.color.r * 1000.0f))];
            Vector3 meshScale;
            meshes.Find(renderer.GetMesh(), meshScale);
            // Exact equality, no tolerance. The mesh scale is multiplied on the right, so it sizes
            // the library's mesh before the object's own matrix applies.
            ASSERT_EQ(instance.model, glm::scale(renderer.GetTransform().LocalToWorldMatrix(), meshScale))
                << renderer.GetGameObject().Name() << " " << instance.color.r * 1000.0f;
        }
    };
    scene.runtime.Frame();
    expectWorldMatrices("first frame");

    // Roots, middles and leaves move, and a leaf changes chains: nothing from the last frame holds.
    for (size_t i = 0; i < renderers.size(); i += 4) renderers[i]->GetTransform().SetLocalPosition({0.1f, 0.2f, 0.3f * float(i % 7)});
    // Renderer 5 is level 1 of chain 1 and 10 is level 2 of chain 2, so the levels below them must
    // follow. Renderer 3, the leaf of chain 0, goes under level 2 of chain 10.
    renderers[5]->GetTransform().SetLocalRotation(Math::Euler({90, 0, 45}));
    renderers[10]->GetTransform().SetLocalScale({2, 0.5f, 1});
    renderers[3]->GetTransform().SetParent(&renderers[42]->GetTransform(), false);
    scene.runtime.Frame();
    expectWorldMatrices("after the moves");
}

TEST(DrawListTest, ADrawTransformMovesTheDrawingAndNotTheObject) {
    Scene scene;
    MeshRenderer& box = scene.Add(MeshShape::Box, RED, {0, 1, 5});
    // Pressed to half its height about its feet at (0, 0, 5).
    const Matrix4 press = glm::translate(Matrix4(1), Vector3(0, 0, 5)) * glm::scale(Matrix4(1), Vector3(1, 0.5f, 1)) *
                          glm::translate(Matrix4(1), Vector3(0, 0, -5));
    // It applies in world space, after the object's own matrix: the centre (0, 1, 5) shifts to (0,
    // 1, 0), is pressed to (0, 0.5, 0) and shifts back to (0, 0.5, 5).
    box.SetDrawTransform(press);
    scene.runtime.Frame();
    ASSERT_EQ(scene.List().Instances().size(), 1u);
    EXPECT_EQ(scene.List().Instances()[0].model[3], glm::vec4(0, 0.5f, 5, 1));
    EXPECT_FLOAT_EQ(glm::length(Vector3(scene.List().Instances()[0].model[1])), 0.5f);
    EXPECT_EQ(box.GetTransform().Position(), Vector3(0, 1, 5));

    box.ClearDrawTransform();
    scene.runtime.Frame();
    EXPECT_EQ(scene.List().Instances()[0].model[3], glm::vec4(0, 1, 5, 1));
}

TEST(DrawListTest, WhatLiesWhollyOutsideTheViewIsLeftOut) {
    struct Case {
        const char* where;
        Vector3 position;
        float size;
        bool listed;
    };
    // The camera is at z = -50, so z = -60 lies 10 behind it. At z = 0 the view reaches about 16
    // sideways and, on a 9:16 screen, about 28 up: 40 is outside both ways, while size 8 at x = 18
    // reaches back across the edge.
    const Case cases[] = {
        {"ahead", {0, 0, 0}, 1, true},
        {"behind the camera", {0, 0, -60}, 1, false},
        {"far to the right", {40, 0, 0}, 1, false},
        {"centre outside, edge inside", {18, 0, 0}, 8, true},
        {"beyond the far plane", {0, 0, 1000}, 1, false},
        {"above, out of view", {0, 40, 0}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Scene scene;
        MeshRenderer& renderer = scene.Add(MeshShape::Sphere, RED, c.position);
        renderer.GetTransform().SetLocalScale(Vector3(c.size));
        scene.runtime.Frame();
        EXPECT_EQ(scene.List().Instances().size(), c.listed ? 1u : 0u);
    }
}

TEST(DrawListTest, ParticlesAreSmallCubesInTheirColoursThatShrinkAwayBeforeTheyDie) {
    Scene scene;
    GameObject& object = scene.runtime.CreateGameObject("Confetti");
    object.SetActive(false);  // set up before it wakes, as a scene file does
    ParticleEffect& effect = object.AddComponent<ParticleEffect>();
    effect.SetLifetime(1);
    effect.SetColors({{1, 0.8f, 0, 1}});
    object.SetActive(true);
    scene.runtime.Frame();
    const DrawList& list = scene.List();
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].mesh, scene.runtime.GetSystem<RenderSystem>().Meshes().Cube());
    EXPECT_EQ(list.Batches()[0].count, 20);
    // A particle is the unit cube scaled to its size, so the length of a matrix column is that
    // size.
    const float fresh = glm::length(Vector3(list.Instances()[0].model[0]));
    EXPECT_NEAR(fresh, effect.StartSize(), 1e-4f);
    // The outer parentheses keep the macro from reading the commas between the braces as argument
    // separators.
    EXPECT_EQ(list.Instances()[0].color, (Color{1, 0.8f, 0, 1}));
    for (int i = 0; i < 54; ++i) scene.runtime.Frame();  // 0.9 s: in the last tenth of its life
    ASSERT_EQ(scene.List().Instances().size(), 20u);
    EXPECT_LT(glm::length(Vector3(scene.List().Instances()[0].model[0])), 0.5f * fresh);
}

TEST(DrawListTest, ASteadyFrameReusesTheListsBuffers) {
    Scene scene;
    for (int i = 0; i < 50; ++i) scene.Add(i % 2 ? MeshShape::Box : MeshShape::Capsule, i % 3 ? RED : SHADOW);
    scene.runtime.Frame();
    // Equal addresses later mean the lists were refilled in the memory they already had. The frame
    // before this one is the one allowed to grow them.
    const DrawInstance* instances = scene.List().Instances().data();
    const DrawBatch* batches = scene.List().Batches().data();
    const int meshes = scene.runtime.GetSystem<RenderSystem>().Meshes().Count();
    for (int i = 0; i < 10; ++i) scene.runtime.Frame();
    EXPECT_EQ(scene.List().Instances().data(), instances);
    EXPECT_EQ(scene.List().Batches().data(), batches);
    EXPECT_EQ(scene.runtime.GetSystem<RenderSystem>().Meshes().Count(), meshes);
}

TEST(DrawListTest, WithoutABackEndNothingIsBuiltAndWithoutACameraOnlyTheSkyCounts) {
    // A bare runtime instead of Scene, which would bring a camera and a back end along.
    Runtime runtime;
    runtime.GetSystem<ScreenSystem>().SetSize({100, 100});
    GameObject& object = runtime.CreateGameObject("Box");
    object.AddComponent<MeshRenderer>();
    runtime.Frame();
    EXPECT_TRUE(runtime.GetSystem<RenderSystem>().CurrentDrawList().Instances().empty());

    NullRenderer renderer;
    runtime.GetSystem<RenderSystem>().SetBackend(&renderer);
    runtime.Frame();
    // The sky is no instance, so the 1 is the box; the single call and single triangle are the
    // sky's, as a drawn box would add a call and its own triangles.
    EXPECT_EQ(renderer.Stats().instances, 1);
    EXPECT_EQ(renderer.Stats().drawCalls, 1);
    EXPECT_EQ(renderer.Stats().triangles, 1);
}

}  // namespace
}  // namespace Engine
