// The UI pass drawing canvases into a windowless framebuffer on Mesa's software rasterizer. The
// screen is 270 x 480 pixels, so a 1080 x 1920 canvas is a quarter of its units in pixels. Every
// picture goes to images/ui_*.png of this build folder.

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "RenderImage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/gles/OffscreenContext.h"
#include "engine/render/gles/UiPass.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {
namespace {

constexpr int WIDTH = 270;
constexpr int HEIGHT = 480;
const Color RED{1, 0, 0, 1};
const Color GREEN{0, 1, 0, 1};
const Color BLUE{0, 0, 1, 1};

class UiPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!_context.Create(WIDTH, HEIGHT, error)) GTEST_SKIP() << "no windowless GLES 3 context: " << error;
        _runtime.GetSystem<ScreenSystem>().SetSize({WIDTH, HEIGHT});
        ASSERT_TRUE(_pass.Initialize(error)) << error;
    }
    void TearDown() override { _pass.Shutdown(); }

    Canvas& AddCanvas(const std::string& name, int sortOrder = 0) {
        Canvas& canvas = _runtime.CreateGameObject(name).AddComponent<Canvas>();
        canvas.SetSortOrder(sortOrder);
        return canvas;
    }
    // An element anchored at the canvas's bottom left: min corner and size in canvas units.
    GameObject& AddElement(const std::string& name, GameObject& parent, Vector2 min, Vector2 size) {
        GameObject& object = _runtime.CreateGameObject(name);
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        object.AddComponent<RectTransform>().Set({0, 0}, {0, 0}, {0, 0}, min, size);
        return object;
    }
    Image& AddImage(const std::string& name, GameObject& parent, Vector2 min, Vector2 size, Color color,
                    ImageShape shape = ImageShape::Rectangle) {
        Image& image = AddElement(name, parent, min, size).AddComponent<Image>();
        image.SetColor(color);
        image.SetShape(shape);
        return image;
    }

    // Lays the UI out (one frame), draws it over black, reads it back and saves ui_<name>.png.
    RenderTest::Image Draw(const std::string& name) {
        _runtime.Frame();
        _stats = {};
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        _pass.Draw(WIDTH, HEIGHT, _stats);
        RenderTest::Image image;
        image.width = WIDTH;
        image.height = HEIGHT;
        image.rgba.resize(size_t(WIDTH) * HEIGHT * 4);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
        // GL reads the bottom row first; the image (and PNG) start at the top.
        const size_t row = size_t(WIDTH) * 4;
        for (int y = 0; y < HEIGHT / 2; ++y)
            std::swap_ranges(image.rgba.begin() + std::ptrdiff_t(row * y), image.rgba.begin() + std::ptrdiff_t(row * (y + 1)),
                             image.rgba.begin() + std::ptrdiff_t(row * (HEIGHT - 1 - y)));
        EXPECT_FALSE(RenderTest::SavePng(image, "ui_" + name).empty()) << "cannot write ui_" << name << ".png";
        return image;
    }

    OffscreenContext _context;
    Runtime _runtime;
    UiPass _pass{_runtime};
    RenderStats _stats;
};

// The colour at a pixel counted from the bottom left, as the UI places things.
Color At(const RenderTest::Image& image, int x, int y) { return image.At(x, image.height - 1 - y); }

int CountLit(const RenderTest::Image& image, int x0, int y0, int x1, int y1) {
    int lit = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (RenderTest::Luminance(At(image, x, y)) > 0.02f) ++lit;
    return lit;
}

TEST_F(UiPassTest, AnImageIsCutAtItsFillAmountFromTheLeft) {
    // 800 x 400 units at (80, 80): pixels 20..220 across, 20..120 up.
    Canvas& canvas = AddCanvas("Canvas");
    Image& bar = AddImage("Bar", canvas.GetGameObject(), {80, 80}, {800, 400}, RED);
    for (float fill : {1.0f, 0.5f, 0.25f, 0.0f}) {
        bar.SetFillAmount(fill);
        const RenderTest::Image image = Draw("fill_" + std::to_string(int(fill * 100)));
        const int cut = 20 + int(200 * fill);
        int red = 0;
        for (int x = 0; x < WIDTH; ++x)
            if (At(image, x, 70).r > 0.5f) ++red;
        EXPECT_EQ(red, cut - 20) << "fill " << fill;
        if (fill > 0) {
            EXPECT_EQ(At(image, 21, 70), RED) << "fill " << fill;
            EXPECT_EQ(At(image, cut - 1, 70), RED) << "fill " << fill;
        }
        EXPECT_LT(At(image, cut + 1, 70).r, 0.01f) << "fill " << fill;
        EXPECT_EQ(_stats.drawCalls, fill > 0 ? 1 : 0) << "fill " << fill;
    }
}

TEST_F(UiPassTest, ShapesLeaveTheirCornersEmptyWithSmoothEdges) {
    // Three 400 x 400 unit squares (100 x 100 pixels), side by side rows up the screen.
    Canvas& canvas = AddCanvas("Canvas");
    GameObject& root = canvas.GetGameObject();
    const struct {
        ImageShape shape;
        int y;             // bottom of the square, pixels
        bool cornerFilled; // the pixel 2 in from a corner
    } cases[] = {
        {ImageShape::Rectangle, 20, true},
        {ImageShape::RoundedRectangle, 170, false},
        {ImageShape::Circle, 320, false},
    };
    for (const auto& c : cases) {
        Image& image = AddImage("Shape", root, {240, float(c.y * 4)}, {400, 400}, GREEN, c.shape);
        image.SetCornerRadius(100);  // 25 pixels
    }
    const RenderTest::Image image = Draw("shapes");
    for (const auto& c : cases) {
        const std::string what = "shape " + std::to_string(int(c.shape));
        EXPECT_EQ(At(image, 110, c.y + 50), GREEN) << what;  // centre
        EXPECT_EQ(At(image, 61, c.y + 50), GREEN) << what;   // middle of the left edge
        const float corner = At(image, 62, c.y + 2).g;
        EXPECT_EQ(corner > 0.99f, c.cornerFilled) << what << ": corner " << corner;
        if (!c.cornerFilled) {
            EXPECT_LT(corner, 0.01f) << what;
        }
        EXPECT_LT(At(image, 58, c.y + 50).g, 0.01f) << what;  // outside
        // Along the curve some pixels are partly covered: the edge is anti-aliased.
        int partial = 0;
        for (int y = c.y; y < c.y + 100; ++y)
            for (int x = 60; x < 160; ++x)
                if (const float g = At(image, x, y).g; g > 0.05f && g < 0.95f) ++partial;
        if (c.shape == ImageShape::Rectangle) {
            EXPECT_EQ(partial, 0) << what;  // pixel-aligned edges
        } else {
            EXPECT_GT(partial, 20) << what;
        }
    }
    EXPECT_EQ(_stats.drawCalls, 1);
}

TEST_F(UiPassTest, AStrokeHollowsAShapeAndARotationTurnsIt) {
    Canvas& canvas = AddCanvas("Canvas");
    GameObject& root = canvas.GetGameObject();
    // A ring 100 pixels across with a 10-pixel band, centred on (110, 70).
    AddImage("Ring", root, {240, 80}, {400, 400}, GREEN, ImageShape::Circle).SetStrokeWidth(40);
    // A 100 x 10 pixel bar centred on (110, 185), turned upright.
    AddImage("Bar", root, {240, 720}, {400, 40}, RED).SetRotation(90);
    const RenderTest::Image image = Draw("stroke_rotation");
    EXPECT_LT(At(image, 110, 70).g, 0.01f) << "the ring's middle is empty";
    EXPECT_EQ(At(image, 65, 70), GREEN) << "inside the band";
    EXPECT_LT(At(image, 80, 70).g, 0.01f) << "inside the ring, past the band";
    EXPECT_EQ(At(image, 110, 225), RED) << "where the upright bar reaches";
    EXPECT_LT(At(image, 70, 185).r, 0.01f) << "where the flat bar would have been";
    EXPECT_EQ(_stats.drawCalls, 1);
}

TEST_F(UiPassTest, TextDrawsInsideItsRectAndNowhereElse) {
    // The level label as the game screens have it: 600 x 96 units, font size 80, centred.
    Canvas& canvas = AddCanvas("Canvas");
    GameObject& label = AddElement("Label", canvas.GetGameObject(), {240, 1600}, {600, 96});
    Text& text = label.AddComponent<Text>();
    text.SetText("LEVEL 1");
    text.SetFontSize(80);
    const RenderTest::Image image = Draw("text");
    // The rect in pixels: 60..210 across, 400..424 up; a pixel around it may catch the rim.
    const int inside = CountLit(image, 60, 400, 210, 424);
    const int everywhere = CountLit(image, 0, 0, WIDTH, HEIGHT);
    EXPECT_EQ(everywhere, CountLit(image, 59, 399, 211, 425));
    EXPECT_GT(inside, 300);
    EXPECT_LT(inside, 150 * 24 / 2);  // letters, not a filled box
    // Solid white in the strokes: the distance field's inside is opaque.
    float brightest = 0;
    for (int y = 400; y < 424; ++y)
        for (int x = 60; x < 210; ++x) brightest = std::max(brightest, At(image, x, y).r);
    EXPECT_GT(brightest, 0.99f);

    // Empty text draws nothing, and no draw call.
    text.SetText("");
    EXPECT_EQ(CountLit(Draw("text_empty"), 0, 0, WIDTH, HEIGHT), 0);
    EXPECT_EQ(_stats.drawCalls, 0);
}

TEST_F(UiPassTest, AnOutlineRingsTheLettersAndAShadowFallsWhereItIsMoved) {
    // White letters 50 pixels high (200 units) over black, the outline red, the shadow green.
    Canvas& canvas = AddCanvas("Canvas");
    Text& text = AddElement("Title", canvas.GetGameObject(), {40, 800}, {1000, 320}).AddComponent<Text>();
    text.SetText("BUSTED!");
    text.SetFontSize(200);
    text.SetOutlineColor(RED);
    text.SetShadowColor(GREEN);
    const auto count = [](const RenderTest::Image& image, auto&& what) {
        int n = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                if (what(At(image, x, y))) ++n;
        return n;
    };
    const auto reddish = [](const Color& c) { return c.r > 0.3f && c.g < 0.6f * c.r; };
    const auto greenish = [](const Color& c) { return c.g > 0.3f && c.r < 0.6f * c.g; };
    const auto white = [](const Color& c) { return c.r > 0.99f && c.g > 0.99f && c.b > 0.99f; };

    // Coloured but zero wide and unmoved: neither draws, and the letters are as they always were.
    const RenderTest::Image plain = Draw("outline_off");
    EXPECT_EQ(count(plain, reddish), 0);
    EXPECT_EQ(count(plain, greenish), 0);
    EXPECT_GT(count(plain, white), 500);

    // A 3 pixel outline: a red ring hugging the letters, whose insides stay white.
    text.SetOutlineWidth(12);
    const RenderTest::Image outlined = Draw("outline_on");
    EXPECT_EQ(_stats.drawCalls, 1);
    EXPECT_GT(count(outlined, reddish), count(plain, white) / 4);
    EXPECT_EQ(count(outlined, greenish), 0);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            if (white(At(plain, x, y))) {
                ASSERT_TRUE(white(At(outlined, x, y))) << "letter pixel " << x << ", " << y;
            }
            if (!reddish(At(outlined, x, y))) continue;
            // Every red pixel lies within the outline's width of a letter.
            bool nearLetter = false;
            for (int dy = -4; dy <= 4 && !nearLetter; ++dy)
                for (int dx = -4; dx <= 4 && !nearLetter; ++dx)
                    nearLetter = RenderTest::Luminance(At(plain, std::clamp(x + dx, 0, WIDTH - 1),
                                                          std::clamp(y + dy, 0, HEIGHT - 1))) > 0.02f;
            ASSERT_TRUE(nearLetter) << "red far from the letters at " << x << ", " << y;
        }

    // Faded out by its colour, the text takes its outline along.
    text.SetColor(Color{1, 1, 1, 0});
    EXPECT_EQ(CountLit(Draw("outline_faded"), 0, 0, WIDTH, HEIGHT), 0);
    EXPECT_EQ(_stats.drawCalls, 0);
    text.SetColor(Color{1, 1, 1, 1});

    // A shadow 6 pixels down, without the outline: green under the letters' bottom edge, none above.
    text.SetOutlineWidth(0);
    text.SetShadowOffset({0, -24});
    const RenderTest::Image shadowed = Draw("shadow_on");
    EXPECT_EQ(count(shadowed, reddish), 0);
    int lowestLetter = HEIGHT, highestLetter = 0, lowestShadow = HEIGHT, highestShadow = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            if (white(At(plain, x, y))) {
                lowestLetter = std::min(lowestLetter, y);
                highestLetter = std::max(highestLetter, y);
            }
            if (greenish(At(shadowed, x, y))) {
                lowestShadow = std::min(lowestShadow, y);
                highestShadow = std::max(highestShadow, y);
            }
        }
    EXPECT_NEAR(lowestShadow, lowestLetter - 6, 1);
    EXPECT_LT(highestShadow, highestLetter);  // its top is hidden under the letters, drawn over it
    EXPECT_EQ(count(shadowed, white), count(plain, white));
    EXPECT_EQ(_stats.drawCalls, 1);
}

TEST_F(UiPassTest, APressedButtonDrawsSmaller) {
    Canvas& canvas = AddCanvas("Canvas");
    // 400 x 200 units at the screen's centre: 100 x 50 pixels around (135, 240).
    Image& face = AddImage("Button", canvas.GetGameObject(), {340, 860}, {400, 200}, GREEN, ImageShape::RoundedRectangle);
    face.SetCornerRadius(40);
    Button& button = face.GetGameObject().AddComponent<Button>();
    button.SetPressedScale(0.8f);
    auto greenWidth = [](const RenderTest::Image& image) {
        int width = 0;
        for (int x = 0; x < WIDTH; ++x)
            if (At(image, x, 240).g > 0.5f) ++width;
        return width;
    };
    EXPECT_EQ(greenWidth(Draw("button_rest")), 100);

    InputSystem& input = _runtime.GetSystem<InputSystem>();
    input.Report(FingerEvent::Down, 0, {135, 240});
    for (int i = 0; i < 30; ++i) _runtime.Frame();
    ASSERT_TRUE(button.IsPressed());
    EXPECT_NEAR(greenWidth(Draw("button_pressed")), 80, 1);

    input.Report(FingerEvent::Up, 0, {135, 240});
    for (int i = 0; i < 30; ++i) _runtime.Frame();
    EXPECT_EQ(greenWidth(Draw("button_released")), 100);
}

TEST_F(UiPassTest, CanvasesDrawInSortOrderAndElementsInHierarchyOrder) {
    // Made first with the higher order: the red canvas is on top of the blue one.
    Canvas& red = AddCanvas("Red", 1);
    AddImage("RedFill", red.GetGameObject(), {0, 0}, {1080, 1920}, RED);
    Canvas& blue = AddCanvas("Blue", 0);
    AddImage("BlueFill", blue.GetGameObject(), {0, 0}, {1080, 1920}, BLUE);
    EXPECT_EQ(At(Draw("sort_red_on_top"), 135, 240), RED);

    blue.SetSortOrder(2);
    EXPECT_EQ(At(Draw("sort_blue_on_top"), 135, 240), BLUE);

    // Equal orders: the canvas enabled last draws on top.
    blue.SetSortOrder(1);
    red.SetEnabled(false);
    red.SetEnabled(true);
    EXPECT_EQ(At(Draw("sort_equal_enabled_last"), 135, 240), RED);
    red.GetGameObject().SetActive(false);
    EXPECT_EQ(At(Draw("sort_hidden_canvas"), 135, 240), BLUE);

    // On one canvas: a child over its parent, a later sibling over an earlier one, a half
    // transparent panel blending with what is below, and nothing from disabled or inactive ones.
    GameObject& root = blue.GetGameObject();
    Image& parent = AddImage("Parent", root, {0, 0}, {400, 400}, GREEN);
    AddImage("Child", parent.GetGameObject(), {0, 0}, {200, 200}, RED);
    AddImage("Later", root, {200, 0}, {400, 200}, Color{1, 1, 1, 1});
    AddImage("Glass", root, {600, 1200}, {400, 400}, Color{1, 1, 1, 0.5f});
    Image& disabled = AddImage("Disabled", root, {0, 1600}, {400, 300}, RED);
    disabled.SetEnabled(false);
    AddImage("Inactive", root, {600, 1600}, {400, 300}, RED).GetGameObject().SetActive(false);
    const RenderTest::Image image = Draw("hierarchy");
    EXPECT_EQ(At(image, 20, 20), RED);                       // the child, over its parent
    EXPECT_EQ(At(image, 70, 20), (Color{1, 1, 1, 1}));       // the later sibling, over both
    EXPECT_EQ(At(image, 20, 80), GREEN);                     // the parent alone
    const Color glass = At(image, 200, 350);                 // half white over blue
    EXPECT_NEAR(glass.r, 0.5f, 0.01f);
    EXPECT_NEAR(glass.b, 1.0f, 0.01f);
    EXPECT_EQ(At(image, 50, 440), BLUE);
    EXPECT_EQ(At(image, 200, 440), BLUE);
    EXPECT_EQ(_stats.drawCalls, 1);
    EXPECT_EQ(_stats.triangles, 2 * 5);  // the blue fill, parent, child, later, glass
}

TEST_F(UiPassTest, ReleasedAndInitializedAgainItDrawsTheSamePicture) {
    Canvas& canvas = AddCanvas("Canvas");
    AddImage("Coin", canvas.GetGameObject(), {100, 100}, {300, 300}, Color{0.97f, 0.77f, 0.19f, 1}, ImageShape::Circle);
    Text& text = AddElement("Count", canvas.GetGameObject(), {400, 100}, {600, 300}).AddComponent<Text>();
    text.SetText("x 25");
    const RenderTest::Image before = Draw("release_before");
    // A lost context: the GL objects are gone with it; the pass forgets them and builds anew.
    _pass.Release();
    EXPECT_FALSE(_pass.IsInitialized());
    RenderStats stats;
    _pass.Draw(WIDTH, HEIGHT, stats);
    EXPECT_EQ(stats.drawCalls, 0);
    std::string error;
    ASSERT_TRUE(_pass.Initialize(error)) << error;
    EXPECT_EQ(Draw("release_after"), before);
}

}  // namespace
}  // namespace Engine
