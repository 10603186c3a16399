// The GLES back end on a small fixture scene: a camera above and behind a ground plane, looking
// at a few coloured objects. Each test draws through the frame loop (the render system steps the
// back end) into a windowless framebuffer and checks pixels; the pictures go to images/.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RenderImage.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/gles/OffscreenContext.h"

namespace Engine {
namespace {

using RenderTest::Image;
using RenderTest::Luminance;

// Portrait, 9:16. The sky test's row numbers are tied to this height.
constexpr int WIDTH = 180;
constexpr int HEIGHT = 320;
// Green is the strongest channel and blue the weakest, which is how the shapes test tells ground
// from sky.
const Color GROUND{0.55f, 0.60f, 0.50f, 1};

Mesh Shape(MeshShape shape) {
    Mesh mesh;
    mesh.shape = shape;
    return mesh;
}

// Members are destroyed in reverse order, so the context, declared first, outlives the renderer
// whose GL objects live in it, and the runtime outlives the renderer that was built on it.
class GlesRendererTest : public ::testing::Test {
protected:
    // The order matters: the context must exist before the renderer initializes, and the back end
    // is registered only once that has succeeded. A machine without a windowless context skips the
    // tests instead of failing them.
    void SetUp() override {
        std::string error;
        if (!_context.Create(WIDTH, HEIGHT, error)) GTEST_SKIP() << "no windowless GLES 3 context: " << error;
        _runtime.GetSystem<ScreenSystem>().SetSize({WIDTH, HEIGHT});
        GameObject& cameraObject = _runtime.CreateGameObject("Camera");
        cameraObject.SetTag(std::string(Camera::MAIN_CAMERA_TAG));
        // The view drops 3.5 over a distance of 7, about 27 degrees down. With 30 degrees from the
        // centre to the top edge, the top row still looks some 3 degrees above the horizon, into
        // the sky.
        cameraObject.GetTransform().SetPosition({0, 4, -7});
        cameraObject.GetTransform().LookAt({0, 0.5f, 0});
        _camera = &cameraObject.AddComponent<Camera>();
        _renderer = std::make_unique<GlesRenderer>(_runtime);
        ASSERT_TRUE(_renderer->Initialize(error)) << error;
        _runtime.GetSystem<RenderSystem>().SetBackend(_renderer.get());
    }
    void TearDown() override {
        // GoogleTest calls TearDown after a skipped SetUp too, and then there is no renderer yet.
        if (_renderer) _renderer->Shutdown();
    }

    GameObject& Add(const std::string& name, const Mesh& mesh, const Color& color, Vector3 position) {
        GameObject& object = _runtime.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(mesh);
        renderer.SetColor(color);
        return object;
    }
    GameObject& AddGround() {
        Mesh plane = Shape(MeshShape::Plane);
        plane.size = {30, 1, 30};
        return Add("Ground", plane, GROUND, {0, 0, 0});
    }

    // One frame through the loop; the picture it drew, also saved as <name>.png.
    Image Draw(const std::string& name) {
        // Each call advances the scene by a frame, so anything that moves has moved on between two
        // pictures. The checks are EXPECT because ASSERT cannot be used in a function that returns
        // a value.
        _runtime.Frame();
        Image image;
        EXPECT_TRUE(_renderer->ReadPixels(image.rgba, image.width, image.height));
        EXPECT_FALSE(RenderTest::SavePng(image, name).empty()) << "cannot write " << name << ".png";
        return image;
    }
    // The result belongs with Image::AtScreen; Image::At takes a column and a row instead, with
    // row 0 at the top.
    Vector3 Screen(Vector3 world) const { return _camera->WorldToScreenPoint(world); }

    OffscreenContext _context;
    Runtime _runtime;
    Camera* _camera = nullptr;
    std::unique_ptr<GlesRenderer> _renderer;
};

TEST_F(GlesRendererTest, AnEmptySceneIsTheSkyGradientFromTheHorizonUpToTheTopColour) {
    // Looking level, the top of the screen is 30 degrees up and the bottom as far below.
    _camera->GetTransform().SetRotation(Quaternion(1, 0, 0, 0));
    const Image image = Draw("sky");
    ASSERT_EQ(image.width, WIDTH);
    ASSERT_EQ(image.height, HEIGHT);
    const SceneLook& look = _renderer->Look();
    const Color top = image.At(WIDTH / 2, 0);
    const Color bottom = image.At(WIDTH / 2, HEIGHT - 1);
    EXPECT_NEAR(top.b, look.skyTop.b, 0.02f);
    EXPECT_NEAR(top.r, look.skyTop.r, 0.02f);
    EXPECT_NEAR(bottom.r, look.skyHorizon.r, 0.02f);
    // Below the horizon the sky is one flat colour: ten rows under the middle equals the last row.
    EXPECT_EQ(image.At(WIDTH / 2, HEIGHT / 2 + 10), image.At(WIDTH / 2, HEIGHT - 1)) << "below the horizon";
    // Brighter every step down from 25 degrees up (the top colour's height) to the horizon, the
    // same across a row.
    for (int y = 60; y < HEIGHT / 2; y += 20) {
        // A row's height in degrees is atan((160 - y) / 160 * tan 30). Row 60 is about 20 degrees
        // up and the row 40 it is compared with about 23, just below the 25 where the gradient
        // ends; row 20, at about 27, would lie in the flat top colour.
        EXPECT_GT(Luminance(image.At(WIDTH / 2, y)), Luminance(image.At(WIDTH / 2, y - 20))) << "row " << y;
        EXPECT_EQ(image.At(0, y), image.At(WIDTH - 1, y)) << "row " << y;
    }
    EXPECT_EQ(_renderer->Stats().drawCalls, 1) << "the sky alone";
}

TEST_F(GlesRendererTest, EachShapeShowsLitInItsColourAtItsProjectedCentre) {
    struct Case {
        MeshShape shape;
        Color color;
        Vector3 position;
    };
    const Case cases[] = {
        {MeshShape::Box, {0.9f, 0.15f, 0.1f, 1}, {-2.2f, 0.5f, 0}},
        {MeshShape::Sphere, {0.15f, 0.35f, 0.95f, 1}, {0, 0.6f, 0}},
        {MeshShape::Capsule, {0.95f, 0.8f, 0.1f, 1}, {2.2f, 1.0f, 0}},
        {MeshShape::RoundedBox, {0.2f, 0.85f, 0.25f, 1}, {-1.3f, 0.5f, 2.5f}},
        {MeshShape::Cylinder, {0.7f, 0.2f, 0.8f, 1}, {1.3f, 0.5f, 2.5f}},
    };
    AddGround();
    for (const Case& c : cases) Add("Shape", Shape(c.shape), c.color, c.position);
    const Image image = Draw("shapes");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << int(c.shape));
        const Color seen = image.AtScreen(Screen(c.position));
        // Lit: brighter than a quarter of the material; its own hue: the channels keep their order.
        EXPECT_GT(Luminance(seen), 0.25f * Luminance(c.color));
        EXPECT_LT(Luminance(seen), 1.5f * Luminance(c.color) + 0.05f);
        // Indexing from r relies on r, g and b being consecutive floats in Color.
        const float* expected = &c.color.r;
        const float* got = &seen.r;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                // Only channels clearly apart are compared, since light may shift close ones. For
                // the box (0.9, 0.15, 0.1) red must beat green and blue, while green against blue,
                // 0.05 apart, is not checked.
                if (expected[i] > expected[j] + 0.3f) {
                    EXPECT_GT(got[i], got[j]) << "channels " << i << " > " << j;
                }
            }
        }
    }
    // Ground under the objects, sky above the horizon.
    const Color ground = image.AtScreen(Screen({0, 0, -2}));
    // The ratio cancels brightness: light that scales all channels alike leaves 0.60 / 0.55, about
    // 1.09, as it was.
    EXPECT_NEAR(ground.g / ground.r, GROUND.g / GROUND.r, 0.1f);
    EXPECT_LT(ground.b, ground.g) << "the ground's green-grey, not the blue sky";
    EXPECT_EQ(image.At(WIDTH / 2, 0), image.At(WIDTH / 2 + 1, 0));
}

TEST_F(GlesRendererTest, ATransparentBlobShadowDarkensTheGroundUnderItAndNothingElse) {
    AddGround();
    Mesh blob = Shape(MeshShape::Cylinder);
    blob.radius = 0.8f;
    // Centred at y = 0.01, this disc reaches from the ground at 0 up to 0.02.
    blob.height = 0.02f;
    GameObject& shadow = Add("Shadow", blob, {0, 0, 0, 0.35f}, {0, 0.01f, -1});
    // An opaque object behind the shadow (drawn after it in the list) still gets the shadow in front.
    Add("Crate", Shape(MeshShape::Box), {0.8f, 0.5f, 0.2f, 1}, {0, 0.5f, 1.5f});
    const Image with = Draw("shadow");
    shadow.SetActive(false);
    const Image without = Draw("shadow-off");

    const Vector3 under = Screen({0, 0, -1});
    // Black at alpha 0.35 adds nothing and leaves 1 - 0.35 = 0.65 of the ground. Dividing by the
    // picture without the shadow takes the ground's own colour and lighting out of the result.
    const float darkened = Luminance(with.AtScreen(under)) / Luminance(without.AtScreen(under));
    EXPECT_NEAR(darkened, 0.65f, 0.05f) << "the ground shows through at 1 - alpha";
    const Vector3 beside = Screen({2.5f, 0, -1});
    // The point is 2.5 from the disc's centre, far outside its radius of 0.8, so the pixel must
    // match exactly; the crate's centre below must as well.
    EXPECT_EQ(with.AtScreen(beside), without.AtScreen(beside));
    EXPECT_EQ(with.AtScreen(Screen({0, 0.5f, 1.5f})), without.AtScreen(Screen({0, 0.5f, 1.5f})));
}

TEST_F(GlesRendererTest, ABlobShadowInThePlaneOfAPathTopDarkensAllOfItsDisc) {
    // A path slab whose top is the shadow's top (both at 0.02): the shadow must win everywhere on
    // its disc, not in a pattern of depth-test ties.
    Mesh slab = Shape(MeshShape::Box);
    // Height 0.02 centred at y = 0.01 puts the top at 0.02, the same plane as the top of the
    // shadow added below.
    slab.size = {6, 0.02f, 6};
    Add("Path", slab, GROUND, {0, 0.01f, 0});
    Mesh blob = Shape(MeshShape::Cylinder);
    blob.radius = 0.8f;
    blob.height = 0.02f;
    GameObject& shadow = Add("Shadow", blob, {0, 0, 0, 0.35f}, {0, 0.01f, -1});
    const Image with = Draw("shadow-on-path");
    shadow.SetActive(false);
    const Image without = Draw("shadow-on-path-off");

    int seen = 0, dark = 0;
    for (float x = -0.6f; x <= 0.6f; x += 0.1f) {
        for (float z = -0.6f; z <= 0.6f; z += 0.1f) {
            // Keeps to a circle of radius 0.6 (0.36 is its square) inside the disc's 0.8, so no
            // sample falls on the rim, where a pixel may be part ground.
            if (x * x + z * z > 0.36f) continue;
            const Vector3 point = Screen({x, 0.02f, -1 + z});
            ++seen;
            // The limit of 0.8 lies between about 0.65 for a shadowed pixel and 1 for an untouched
            // one, so one lost depth test shows as a missing count. Comparing with seen rather
            // than a fixed number leaves room for rounding in the float loops.
            if (Luminance(with.AtScreen(point)) < 0.8f * Luminance(without.AtScreen(point))) ++dark;
        }
    }
    EXPECT_EQ(dark, seen) << "points of the disc the shadow darkens";
}

TEST_F(GlesRendererTest, AHundredEqualBoxesAreOneCallWithInstancingAndAHundredWithoutForTheSamePicture) {
    Mesh box = Shape(MeshShape::Box);
    box.size = Vector3(0.3f);
    // A grid of ten by ten, 0.5 apart with boxes 0.3 wide, so none touch. Red runs from 0.3 to
    // 0.993: the boxes differ in colour and must still share a call.
    for (int i = 0; i < 100; ++i)
        Add("Box", box, {0.3f + 0.007f * float(i), 0.4f, 0.8f, 1}, {-2.25f + 0.5f * float(i % 10), 0.15f, -1 + 0.5f * float(i / 10)});
    const Image instanced = Draw("boxes-instanced");
    EXPECT_EQ(_renderer->Stats().drawCalls, 1 + 1) << "the sky and one call";
    EXPECT_EQ(_renderer->Stats().instances, 100);
    _renderer->SetInstancing(false);
    const Image single = Draw("boxes-single");
    EXPECT_EQ(_renderer->Stats().drawCalls, 1 + 100);
    // One triangle for the sky and 12 for each box, 1201 in all.
    EXPECT_EQ(_renderer->Stats().triangles, 1 + 100 * 12);
    EXPECT_TRUE(instanced == single) << "instancing changes the cost, not the picture";
    // Guards against two equal but empty pictures: box 45 (column 5, row 4) stands at x = -2.25 +
    // 2.5 = 0.25 and z = -1 + 2 = 1.
    EXPECT_GT(Luminance(instanced.AtScreen(Screen({0.25f, 0.15f, 1}))), 0.1f);
}

TEST_F(GlesRendererTest, ReleasedAndInitializedAgainItDrawsTheSamePicture) {
    AddGround();
    Add("Ball", Shape(MeshShape::Sphere), {0.9f, 0.3f, 0.3f, 1}, {0, 0.5f, 0});
    Mesh tape = Shape(MeshShape::Torus);
    tape.radius = 0.6f;
    tape.tubeRadius = 0.1f;
    Add("Tape", tape, {0.9f, 0.9f, 0.95f, 1}, {1.5f, 0.3f, 0});
    Add("Blob", Shape(MeshShape::Cylinder), {0, 0, 0, 0.3f}, {-1.5f, 0.01f, 0}).GetTransform().SetLocalScale({1, 0.02f, 1});
    const Image before = Draw("restore-before");
    // The context lost: the renderer forgets its objects (the test's context keeps them alive).
    _renderer->Release();
    EXPECT_FALSE(_renderer->IsInitialized());
    // The released renderer is still registered as the back end, so the loop goes on calling it
    // and it must cope without its GL objects. For the same reason no new SetBackend is needed
    // after Initialize.
    _runtime.Frame();
    EXPECT_EQ(_renderer->Stats().drawCalls, 0) << "nothing drawn while released";
    std::string error;
    ASSERT_TRUE(_renderer->Initialize(error)) << error;
    const Image after = Draw("restore-after");
    EXPECT_TRUE(before == after);
}

TEST_F(GlesRendererTest, TheNullBackEndCountsWhatTheGlBackEndDraws) {
    AddGround();
    Add("Ball", Shape(MeshShape::Sphere), {0.9f, 0.3f, 0.3f, 1}, {0, 0.5f, 0});
    Add("Ball", Shape(MeshShape::Sphere), {0.3f, 0.9f, 0.3f, 1}, {1, 0.5f, 0});
    Add("Crate", Shape(MeshShape::Box), {0.6f, 0.4f, 0.2f, 1}, {-1, 0.5f, 1});
    Add("Blob", Shape(MeshShape::Cylinder), {0, 0, 0, 0.3f}, {0, 0.01f, -1});
    GameObject& sparks = _runtime.CreateGameObject("Sparks");
    sparks.GetTransform().SetPosition({0, 1.5f, 0});
    ParticleEffect& effect = sparks.AddComponent<ParticleEffect>();
    // Both colours are opaque, so the particles can join the crate's batch of unit cubes.
    effect.SetColors({{1, 1, 1, 1}, {0.3f, 0.5f, 1, 1}});
    effect.Play();
    for (int i = 0; i < 5; ++i) _runtime.Frame();
    Draw("null-compare");
    // Not registered with the render system; it is called by hand below.
    NullRenderer null;
    for (bool instancing : {true, false}) {
        SCOPED_TRACE(instancing ? "instancing" : "one call per object");
        _renderer->SetInstancing(instancing);
        null.SetInstancing(instancing);
        // A new frame makes the GL counts reflect the mode just set. The null back end then
        // renders from the same runtime without another step, so both count the same particles.
        _runtime.Frame();
        const RenderStats gl = _renderer->Stats();
        null.Render(_runtime);
        EXPECT_EQ(null.Stats().drawCalls, gl.drawCalls);
        EXPECT_EQ(null.Stats().instances, gl.instances);
        EXPECT_EQ(null.Stats().triangles, gl.triangles);
        const DrawList& list = _runtime.GetSystem<RenderSystem>().CurrentDrawList();
        // The sky's call comes on top: one call per batch with instancing, one per instance
        // without.
        EXPECT_EQ(gl.drawCalls, 1 + (instancing ? int(list.Batches().size()) : int(list.Instances().size())));
    }
    // The last frame was drawn without instancing and the list is still batched: the mode changes
    // how a back end issues the list, not how it is built. The two balls differ in colour only and
    // share a batch.
    EXPECT_EQ(_runtime.GetSystem<RenderSystem>().CurrentDrawList().Batches().size(), 4u)
        << "opaque plane, spheres, unit cubes (the crate and the particles); the transparent blob";
}

}  // namespace
}  // namespace Engine
