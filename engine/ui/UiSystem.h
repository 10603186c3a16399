#pragma once
// UiSystem: the user interface's frame work, in FrameStep::UiLayout. Each frame it lays out every
// enabled canvas (transforms follow their rect transforms; an element whose fields, transform and
// parent space are as they were keeps its placement), then routes the touches of the input
// system to buttons, then steps the buttons' press effect.
//
// Routing: the touch goes to the topmost raycast-target graphic under it (the highest canvas sort
// order, then the last in hierarchy order, which draws on top), and from there to the first button
// on that graphic's object or its parents. A touch that began on a button clicks it once when it
// ends on the same button, if the button is interactable, enabled and active then. Touches are only
// read, never consumed: the game still sees every touch.
//
// The observer (the headless runner's trace) hears of text, fill and interactable changes.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"

namespace Engine {

class Button;
class Canvas;
class Component;
class GameObject;
class Graphic;
class Image;
class InputSystem;
class Runtime;
class Text;
struct UiSpace;

// Told about changes of user-interface values; nothing is called while no observer is set.
class IUiObserver {
public:
    virtual ~IUiObserver() = default;
    virtual void OnTextChanged(Text&, const std::string& /*text*/) {}
    virtual void OnFillChanged(Image&, float /*fillAmount*/) {}
    virtual void OnInteractableChanged(Button&, bool /*interactable*/) {}
};

class UiSystem final : public System {
public:
    explicit UiSystem(Runtime& runtime);
    ~UiSystem() override;

    void Step(FrameStep step) override;

    // Not owned; nullptr removes it.
    void SetObserver(IUiObserver* observer) { _observer = observer; }
    IUiObserver* Observer() const { return _observer; }
    // The observer of the runtime component belongs to, or nullptr (no UI system, no observer).
    static IUiObserver* ObserverOf(const Component& component);

    // Lays out every enabled canvas now (the UI step does it every frame).
    void LayoutNow();
    // The topmost raycast-target graphic at a screen point (pixels, origin bottom left), or nullptr.
    Graphic* GraphicAt(Vector2 screenPoint) const;
    // The button a touch at that point would press, or nullptr (may be non-interactable).
    Button* ButtonAt(Vector2 screenPoint) const;
    // A touch that begins here presses a button (interactable, enabled and active): game
    // feedback that answers taps leaves such a touch to the button.
    bool PressesButtonAt(Vector2 screenPoint) const;
    // Enabled canvases, in the order they were enabled.
    const std::vector<Canvas*>& Canvases() const { return _canvases; }

    // Components register while enabled.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Register(Button& button);
    void Unregister(Button& button);

private:
    struct Press {
        int fingerId;
        Ref<Button> button;
        bool over;  // the touch is over its button now
    };
    void RoutePointers();
    void LayoutChildren(GameObject& object, const UiSpace& parent);
    void FindHit(GameObject& object, const UiSpace& parent, Vector2 point, Graphic*& top) const;

    Runtime& _runtime;
    const InputSystem* _input = nullptr;
    IUiObserver* _observer = nullptr;
    std::vector<Canvas*> _canvases;
    std::vector<Button*> _buttons;
    std::vector<Press> _presses;
};

}  // namespace Engine
