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

// Laid out once and then left alone, a tree keeps its placements: each case below changes one
// thing the layout is made from, and the elements under it must follow, whether read at once or
// after the UI step.
TEST(UiLayoutTest, KeptPlacementsFollowEveryChange) {
    struct Tree {
        Runtime runtime;
        Canvas* canvas;
        RectTransform* panel;  // centred, 400 x 200: (340, 860)-(740, 1060)
        Transform* group;      // a plain object in the panel
        RectTransform* fill;   // in the group, over the panel 10 in: (350, 870)-(730, 1050)
        RectTransform* label;  // the panel's top-right corner, 10 in, 100 x 50: pivot at (730, 1050)
        RectTransform* side;   // bottom left, 200 x 100
    };
    struct Case {
        const char* what;
        void (*change)(Tree&);
        Rect fill;         // screen pixels
        Rect label;        // screen pixels
        Vector2 labelPivot;  // world position of the label's transform after the step
    };
    const Case cases[] = {
        {"the screen doubles", [](Tree& t) { t.runtime.GetSystem<ScreenSystem>().SetSize({2160, 3840}); },
         {{700, 1740}, {1460, 2100}}, {{1260, 2000}, {1460, 2100}}, {1460, 2100}},
        {"the canvas matches a smaller reference", [](Tree& t) { t.canvas->SetReferenceResolution({540, 960}); },
         {{160, 780}, {920, 1140}}, {{720, 1040}, {920, 1140}}, {920, 1140}},
        {"the panel grows", [](Tree& t) { t.panel->SetSizeDelta({600, 200}); },
         {{250, 870}, {830, 1050}}, {{730, 1000}, {830, 1050}}, {830, 1050}},
        {"the panel's anchored position moves", [](Tree& t) { t.panel->SetAnchoredPosition({100, 50}); },
         {{450, 920}, {830, 1100}}, {{730, 1050}, {830, 1100}}, {830, 1100}},
        {"the panel's transform moves", [](Tree& t) { t.panel->GetTransform().SetLocalPosition({640, 1010, 0}); },
         {{450, 920}, {830, 1100}}, {{730, 1050}, {830, 1100}}, {830, 1100}},
        {"the panel is pressed", [](Tree& t) { t.panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1}); },
         {{445, 915}, {635, 1005}}, {{585, 980}, {635, 1005}}, {635, 1005}},
        {"the label's pivot moves", [](Tree& t) { t.label->SetPivot({0, 0}); },
         {{350, 870}, {730, 1050}}, {{730, 1050}, {830, 1100}}, {730, 1050}},
        {"the label's anchors move", [](Tree& t) {
             t.label->SetAnchorMin({0, 0});
             t.label->SetAnchorMax({0, 0});
         },
         {{350, 870}, {730, 1050}}, {{230, 800}, {330, 850}}, {330, 850}},
        {"the label and the group move to the side panel", [](Tree& t) {
             t.label->GetTransform().SetParent(&t.side->GetTransform(), false);
             t.group->SetParent(&t.side->GetTransform(), false);
         },
         {{10, 10}, {190, 90}}, {{90, 40}, {190, 90}}, {190, 90}},
        {"the panel grows while the group is off", [](Tree& t) {
             t.group->GetGameObject().SetActive(false);
             t.runtime.Frame();
             t.panel->SetSizeDelta({600, 200});
             t.runtime.Frame();
             t.group->GetGameObject().SetActive(true);
         },
         {{250, 870}, {830, 1050}}, {{730, 1000}, {830, 1050}}, {830, 1050}},
    };
    for (const Case& c : cases) {
        Tree t;
        GameObject& canvasObject = t.runtime.CreateGameObject("Canvas");
        t.canvas = &canvasObject.AddComponent<Canvas>();
        Transform& root = canvasObject.GetTransform();
        t.panel = &AddElement(t.runtime, "Panel", root, Vector2(0.5f), Vector2(0.5f), Vector2(0.5f), {0, 0}, {400, 200});
        GameObject& group = t.runtime.CreateGameObject("Group");
        group.GetTransform().SetParent(&t.panel->GetTransform());
        t.group = &group.GetTransform();
        t.fill = &AddElement(t.runtime, "Fill", group.GetTransform(), {0, 0}, {1, 1}, Vector2(0.5f), {0, 0}, {-20, -20});
        t.label = &AddElement(t.runtime, "Label", t.panel->GetTransform(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50});
        t.side = &AddElement(t.runtime, "Side", root, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 100});
        for (int i = 0; i < 3; ++i) t.runtime.Frame();
        ExpectRect(t.fill->GetScreenRect(), {{350, 870}, {730, 1050}}, std::string(c.what) + ": fill before");

        c.change(t);
        ExpectRect(t.fill->GetScreenRect(), c.fill, std::string(c.what) + ": fill at once");
        ExpectRect(t.label->GetScreenRect(), c.label, std::string(c.what) + ": label at once");
        t.runtime.Frame();
        t.runtime.Frame();
        ExpectRect(t.fill->GetScreenRect(), c.fill, std::string(c.what) + ": fill after the step");
        ExpectRect(t.label->GetScreenRect(), c.label, std::string(c.what) + ": label after the step");
        const Vector3 pivot = t.label->GetTransform().Position();
        EXPECT_NEAR(pivot.x, c.labelPivot.x, 1e-2f) << c.what;
        EXPECT_NEAR(pivot.y, c.labelPivot.y, 1e-2f) << c.what;
    }
}

}  // namespace
}  // namespace Engine
