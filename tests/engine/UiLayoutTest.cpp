#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/device/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    const float tolerance = 1e-2f;
    EXPECT_NEAR(actual.min.x, expected.min.x, tolerance) << what;
    EXPECT_NEAR(actual.min.y, expected.min.y, tolerance) << what;
    EXPECT_NEAR(actual.max.x, expected.max.x, tolerance) << what;
    EXPECT_NEAR(actual.max.y, expected.max.y, tolerance) << what;
}

RectTransform& AddElement(Runtime& runtime, const char* name, Transform& parent, Vector2 anchorMin, Vector2 anchorMax,
                          Vector2 pivot, Vector2 position, Vector2 size) {
    GameObject& object = runtime.CreateGameObject(name);
    object.GetTransform().SetParent(&parent);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.Set(anchorMin, anchorMax, pivot, position, size);
    return rect;
}

TEST(UiLayoutTest, RectsFollowTheirAnchorsAtTwoScreenSizes) {
    // The reference screen, and a taller phone: the canvas matches the width (1170 / 1080), so it
    // is 1080 units wide and 2532 / (1170 / 1080) = 2337.23 units tall.
    struct Screen {
        Vector2 pixels;
        float scale;
        float height;  // canvas units
    };
    for (const Screen& screen : {Screen{{1080, 1920}, 1.0f, 1920.0f}, Screen{{1170, 2532}, 1170.0f / 1080.0f, 2532.0f * 1080.0f / 1170.0f}}) {
        Runtime runtime;
        runtime.GetSystem<ScreenSystem>().SetSize(screen.pixels);
        GameObject& canvasObject = runtime.CreateGameObject("Canvas");
        Canvas& canvas = canvasObject.AddComponent<Canvas>();
        Transform& root = canvasObject.GetTransform();
        const float h = screen.height;
        ASSERT_NEAR(canvas.ScaleFactor(), screen.scale, 1e-5f);
        ASSERT_NEAR(canvas.Size().y, h, 1e-2f);

        // Stretched along the top edge, 40 in from the sides and down from the top.
        RectTransform& bar = AddElement(runtime, "Bar", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 120});
        // In the bottom-right corner, 30 in.
        RectTransform& corner = AddElement(runtime, "Corner", root, {1, 0}, {1, 0}, {1, 0}, {-30, 30}, {200, 100});
        // A centred panel, and a child stretched over its lower half, 10 in on every side.
        RectTransform& panel = AddElement(runtime, "Panel", root, Vector2(0.5f), Vector2(0.5f), Vector2(0.5f), {0, 0}, {600, 300});
        RectTransform& half = AddElement(runtime, "Half", panel.GetTransform(), {0, 0}, {1, 0.5f}, Vector2(0.5f), {0, 0}, {-20, -20});

        const struct {
            RectTransform* rect;
            Rect expected;
        } cases[] = {
            {&bar, {{40, h - 160}, {1040, h - 40}}},
            {&corner, {{850, 30}, {1050, 130}}},
            {&panel, {{240, h / 2 - 150}, {840, h / 2 + 150}}},
            {&half, {{250, h / 2 - 140}, {830, h / 2 - 10}}},
        };
        const std::string at = " at " + std::to_string(int(screen.pixels.x)) + "x" + std::to_string(int(screen.pixels.y));
        for (const auto& c : cases) {
            const std::string name = c.rect->GetGameObject().Name() + at;
            ExpectRect(c.rect->GetRect(), c.expected, name);
            ExpectRect(c.rect->GetScreenRect(), {c.expected.min * screen.scale, c.expected.max * screen.scale}, name + " (pixels)");
        }

        // A pressed panel shrinks around its pivot, its children with it.
        panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
        ExpectRect(half.GetRect(), {{395, h / 2 - 70}, {685, h / 2 - 5}}, "Half in a scaled panel" + at);

        // After the UI step the transforms follow: the world position is the pivot in pixels.
        runtime.Frame();
        const Vector3 pivot = corner.GetTransform().Position();
        EXPECT_NEAR(pivot.x, 1050 * screen.scale, 1e-2f) << at;
        EXPECT_NEAR(pivot.y, 30 * screen.scale, 1e-2f) << at;
    }
}

TEST(UiLayoutTest, MovingTheTransformMovesTheElement) {
    Runtime runtime;
    runtime.GetSystem<ScreenSystem>().SetSize({540, 960});
    GameObject& canvasObject = runtime.CreateGameObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    RectTransform& coin = AddElement(runtime, "Coin", canvasObject.GetTransform(), Vector2(0.5f), Vector2(0.5f), Vector2(0.5f), {0, 0}, {80, 80});
    runtime.Frame();

    // A coin flying to the counter in world space (pixels): its rect goes with it, and stays.
    Tween::Move(coin.GetTransform(), {100, 700, 0}, 0.25f);
    for (int i = 0; i < 20; ++i) runtime.Frame();
    EXPECT_NEAR(coin.GetScreenRect().Center().x, 100, 1e-2f);
    EXPECT_NEAR(coin.GetScreenRect().Center().y, 700, 1e-2f);
    EXPECT_NEAR(coin.AnchoredPosition().x, (100 - 270) * 2.0f, 1e-2f) << "canvas units from the centre";

    // An instance placed at a position before it was first laid out keeps that position.
    GameObject& placed = runtime.CreateGameObject("Placed");
    placed.GetTransform().SetParent(&canvasObject.GetTransform());
    placed.GetTransform().SetPosition({400, 200, 0});
    placed.AddComponent<RectTransform>();
    runtime.Frame();
    EXPECT_NEAR(placed.GetComponent<RectTransform>()->GetScreenRect().Center().x, 400, 1e-2f);
    EXPECT_NEAR(placed.GetTransform().Position().y, 200, 1e-2f);
}

}  // namespace
}  // namespace Engine
