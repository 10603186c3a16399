/*
 * Plays taps on a button in a half-scale scene and checks which of them click it, how the press
 * shows, which listeners are called and what an observer hears. ButtonScene builds the canvas, the
 * button and a receiver, and its Tap feeds finger events to the input system with frames run
 * between them. A click goes from the button through its listeners to Receiver, which counts it in
 * a Clicks that the test reads. The listener test calls Click directly, without touches.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace Engine {
namespace {

// Held by the test and not by the receiver, so the counts can still be read after the receiver has
// been destroyed.
struct Clicks {
    int continued = 0;
    int other = 0;
};

// Listens to a button the way a screen controller does.
struct Receiver : Component {
    // Has to point at a counter before the first click, since both handlers write through it
    // directly.
    Clicks* clicks = nullptr;
    void OnClickContinue() { ++clicks->continued; }
    void OnOther() { ++clicks->other; }
};

// A 540 x 960 screen (half the reference: 0.5 pixels per canvas unit) with a canvas holding a
// 400 x 200 button 300 units below the centre: pixels x 170..370, y 280..380.
struct ButtonScene {
    // Declared first because input, canvas and buttonObject are initialised from it, and members
    // are initialised in order of declaration.
    Runtime runtime;
    InputSystem& input = runtime.GetSystem<InputSystem>();
    GameObject& canvas = runtime.CreateGameObject("Canvas");
    GameObject& buttonObject = runtime.CreateGameObject("Continue");
    Button* button = nullptr;
    Receiver* receiver = nullptr;
    Clicks clicks;

    // The button's centre: 540 / 2 = 270 across and 960 / 2 - 300 * 0.5 = 330 up.
    static constexpr Vector2 ON{270, 330};
    static constexpr Vector2 OFF{60, 60};

    ButtonScene() {
        runtime.GetSystem<ScreenSystem>().SetSize({540, 960});
        canvas.AddComponent<Canvas>();
        buttonObject.GetTransform().SetParent(&canvas.GetTransform());
        buttonObject.AddComponent<RectTransform>().Set(Vector2(0.5f), Vector2(0.5f), Vector2(0.5f), {0, -300}, {400, 200});
        buttonObject.AddComponent<Image>().SetShape(ImageShape::RoundedRectangle);
        button = &buttonObject.AddComponent<Button>();
        receiver = &runtime.CreateGameObject("Screens").AddComponent<Receiver>();
        receiver->clicks = &clicks;
        button->AddListener(*receiver, &Receiver::OnClickContinue);
    }

    // A child element of the canvas drawn after the button.
    GameObject& AddPanel(const char* name, Vector2 size, Transform* parent = nullptr) {
        GameObject& panel = runtime.CreateGameObject(name);
        panel.GetTransform().SetParent(parent ? parent : &canvas.GetTransform());
        // Sits 300 units below its parent's centre, so directly under the canvas it is centred on
        // the button. At {1080, 1920} it spans 540 x 960 pixels around (270, 330), which covers
        // the whole button.
        panel.AddComponent<RectTransform>().Set(Vector2(0.5f), Vector2(0.5f), Vector2(0.5f), {0, -300}, size);
        return panel;
    }

    // Runs a frame after each event, so press, slide and release arrive in separate frames. The
    // Move is sent only when the finger ends elsewhere; a tap in place is just Down and Up.
    void Tap(Vector2 down, Vector2 up) {
        input.Report(FingerEvent::Down, 0, down);
        runtime.Frame();
        if (up != down) {
            input.Report(FingerEvent::Move, 0, up);
            runtime.Frame();
        }
        input.Report(FingerEvent::Up, 0, up);
        runtime.Frame();
        runtime.Frame();
    }
};

TEST(UiButtonTest, ATapThatBeginsAndEndsOnAnInteractableButtonClicksItOnce) {
    struct Case {
        const char* name;
        std::function<void(ButtonScene&)> arrange;
        Vector2 down, up;
        int clicks;
    };
    // A null arrange leaves the scene as built. The corner case touches 2 pixels in from the
    // corner (170, 280) of the button's rectangle and must still click, so the hit goes by the
    // rectangle and not by the rounded shape.
    const Case cases[] = {
        {"tap on it", nullptr, ButtonScene::ON, ButtonScene::ON, 1},
        {"tap on its rounded corner", nullptr, {172, 282}, {172, 282}, 1},
        {"tap off it", nullptr, ButtonScene::OFF, ButtonScene::OFF, 0},
        {"began on it, ended off it", nullptr, ButtonScene::ON, ButtonScene::OFF, 0},
        {"began off it, ended on it", nullptr, ButtonScene::OFF, ButtonScene::ON, 0},
        {"non-interactable", [](ButtonScene& s) { s.button->SetInteractable(false); }, ButtonScene::ON, ButtonScene::ON, 0},
        {"inactive object", [](ButtonScene& s) { s.buttonObject.SetActive(false); }, ButtonScene::ON, ButtonScene::ON, 0},
        {"inactive canvas", [](ButtonScene& s) { s.canvas.SetActive(false); }, ButtonScene::ON, ButtonScene::ON, 0},
        {"button disabled", [](ButtonScene& s) { s.button->SetEnabled(false); }, ButtonScene::ON, ButtonScene::ON, 0},
        {"its label is hit: the click goes to the button",
         [](ButtonScene& s) {
             GameObject& label = s.AddPanel("Label", {300, 100}, &s.buttonObject.GetTransform());
             // AddPanel has put the label 300 units below the button's centre; back at zero it
             // spans pixels x 195..345, y 305..355 and lies under the touch at ON.
             label.GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
             label.AddComponent<Text>().SetText("CONTINUE");
         },
         ButtonScene::ON, ButtonScene::ON, 1},
        {"a panel drawn over it takes the touch",
         [](ButtonScene& s) { s.AddPanel("Panel", {1080, 1920}).AddComponent<Image>(); }, ButtonScene::ON, ButtonScene::ON, 0},
        {"a panel over it that is no raycast target",
         [](ButtonScene& s) { s.AddPanel("Panel", {1080, 1920}).AddComponent<Image>().SetRaycastTarget(false); },
         ButtonScene::ON, ButtonScene::ON, 1},
        {"a higher canvas over it",
         [](ButtonScene& s) {
             GameObject& top = s.runtime.CreateGameObject("Popup");
             top.AddComponent<Canvas>().SetSortOrder(1);
             s.AddPanel("Shade", {1080, 1920}, &top.GetTransform()).AddComponent<Image>();
             // Made after the popup, but sorted below it.
             GameObject& low = s.runtime.CreateGameObject("Background");
             low.AddComponent<Canvas>().SetSortOrder(-1);
             s.AddPanel("Backdrop", {1080, 1920}, &low.GetTransform()).AddComponent<Image>();
         },
         ButtonScene::ON, ButtonScene::ON, 0},
    };
    for (const Case& c : cases) {
        ButtonScene scene;
        if (c.arrange) c.arrange(scene);
        scene.runtime.Frame();
        scene.Tap(c.down, c.up);
        EXPECT_EQ(scene.clicks.continued, c.clicks) << c.name;
    }
}

TEST(UiButtonTest, TheTouchStillReachesTheGameAndTheButtonShrinksOnlyWhilePressed) {
    ButtonScene scene;
    scene.runtime.Frame();
    scene.input.Report(FingerEvent::Down, 0, ButtonScene::ON);
    // The shrinking may take several frames; ten must be enough to come within 1e-6 of
    // PressedScale().
    for (int i = 0; i < 10; ++i) scene.runtime.Frame();
    EXPECT_TRUE(scene.button->IsPressed());
    EXPECT_NEAR(scene.buttonObject.GetTransform().LocalScale().x, scene.button->PressedScale(), 1e-6f);
    ASSERT_EQ(scene.input.TouchCount(), 1) << "the UI reads touches, it does not take them";

    // Slid off: no longer pressed, and grown back to exactly its scale.
    scene.input.Report(FingerEvent::Move, 0, ButtonScene::OFF);
    for (int i = 0; i < 10; ++i) scene.runtime.Frame();
    EXPECT_FALSE(scene.button->IsPressed());
    // Compared exactly, unlike the pressed scale above: any remainder left from growing back fails
    // here.
    EXPECT_EQ(scene.buttonObject.GetTransform().LocalScale(), Vector3(1));
    scene.input.Report(FingerEvent::Up, 0, ButtonScene::OFF);
    scene.runtime.Frame();
    EXPECT_EQ(scene.clicks.continued, 0);
}

TEST(UiButtonTest, ListenersAreRemovedByReceiverAndHandlerAndDestroyedReceiversAreSkipped) {
    ButtonScene scene;
    Receiver& other = scene.runtime.CreateGameObject("Other").AddComponent<Receiver>();
    Clicks otherClicks;
    other.clicks = &otherClicks;
    scene.button->AddListener(*scene.receiver, &Receiver::OnOther);
    scene.button->AddListener(other, &Receiver::OnClickContinue);

    // Three listeners are in place here, two of them on scene.receiver and two with
    // OnClickContinue. Removal has to match the pair: by receiver alone it would also drop
    // OnOther, by handler alone it would also drop the one on other.
    scene.button->RemoveListener(*scene.receiver, &Receiver::OnClickContinue);
    scene.button->RemoveListener(other, &Receiver::OnOther);  // never added: changes nothing
    scene.button->Click();
    EXPECT_EQ(scene.clicks.continued, 0);
    EXPECT_EQ(scene.clicks.other, 1);
    EXPECT_EQ(otherClicks.continued, 1);

    // The listener on other is left registered, so the next click has to pass over it and still
    // reach OnOther on scene.receiver, whose count goes from 1 to 2.
    scene.runtime.Destroy(other.GetGameObject());
    scene.runtime.Frame();
    scene.button->Click();
    EXPECT_EQ(otherClicks.continued, 1) << "a destroyed receiver is not called";
    EXPECT_EQ(scene.clicks.other, 2);
}

// The runner's trace: object name and value of each change.
struct Trace : IUiObserver {
    std::vector<std::string> lines;
    void OnTextChanged(Text& text, const std::string& value) override { lines.push_back(text.GetGameObject().Name() + " text " + value); }
    void OnFillChanged(Image& image, float fill) override {
        // The fill is written as a whole percentage, cut and not rounded: 0.25 gives 25, and so
        // does 0.255.
        lines.push_back(image.GetGameObject().Name() + " fill " + std::to_string(int(fill * 100)));
    }
    void OnInteractableChanged(Button& button, bool interactable) override {
        lines.push_back(button.GetGameObject().Name() + " interactable " + (interactable ? "true" : "false"));
    }
};

TEST(UiObserverTest, HearsOfEachChangeOnceWithTheObjectNameAndValue) {
    ButtonScene scene;
    Text& counter = scene.runtime.CreateGameObject("Counter").AddComponent<Text>();
    Image& bar = scene.runtime.CreateGameObject("Bar").AddComponent<Image>();
    Trace trace;
    scene.runtime.GetSystem<UiSystem>().SetObserver(&trace);
    counter.SetText("120");
    counter.SetText("120");
    bar.SetFillAmount(0.25f);
    bar.SetFillAmount(7);  // clamped to 1
    scene.button->SetInteractable(false);
    scene.button->SetInteractable(false);
    // Comparing the whole list fixes the order as well as the values, and six calls leaving four
    // lines shows that setting an unchanged value is not reported.
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"Counter text 120", "Bar fill 25", "Bar fill 100", "Continue interactable false"}));
}

}  // namespace
}  // namespace Engine
