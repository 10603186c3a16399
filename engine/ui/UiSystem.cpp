/*
 * Runs the UI's share of a frame: it lays out the registered canvases, turns touches into button
 * presses and clicks, then steps every registered button. The order matters: touches are tested
 * against the layout just made, and a finger that lands shows on its button in the same step.
 * Canvases and buttons are held as plain pointers, so they must unregister before they are
 * destroyed. A press ties one finger id to the button it began on and lasts until the finger ends,
 * is cancelled or disappears.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/device/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

UiSystem::UiSystem(Runtime& runtime) : _runtime(runtime) { runtime.AddStep(FrameStep::UiLayout, this); }

UiSystem::~UiSystem() = default;

// Gives nullptr both when the runtime has no UI system and when no observer is set, so callers
// test one pointer.
IUiObserver* UiSystem::ObserverOf(const Component& component) {
    const UiSystem* system = component.GetGameObject().GetScene().GetRuntime().FindSystem<UiSystem>();
    return system ? system->_observer : nullptr;
}

void UiSystem::Step(FrameStep) {
    LayoutNow();
    RoutePointers();
    const float deltaTime = _runtime.DeltaTime();
    for (Button* button : _buttons) {
        bool pressed = false;
        // Any finger over the button is enough: held by two, it stays pressed until both have left
        // or lifted.
        for (const Press& press : _presses)
            if (press.over && press.button.Get() == button) pressed = true;
        button->StepPress(pressed, deltaTime);
    }
}

void UiSystem::LayoutNow() {
    for (Canvas* canvas : _canvases) {
        canvas->ApplyTransform();
        LayoutChildren(canvas->GetGameObject(), canvas->Space());
    }
}

// Goes depth first, because LayOut returns the space the child's own children are laid out in.
void UiSystem::LayoutChildren(GameObject& object, const UiSpace& parent) {
    const std::vector<Transform*>& children = object.GetTransform().Children();
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject& child = children[i]->GetGameObject();
        // A nested canvas lays out its own children.
        if (!child.ActiveInHierarchy() || child.GetComponent<Canvas>()) continue;
        if (RectTransform* rect = child.GetComponent<RectTransform>()) {
            LayoutChildren(child, rect->LayOut(parent));
        } else {
            // A plain object hands its parent's space on, but the transforms below it are relative
            // to that object, so the layout must not write them. The stamp may stay, since it does
            // not cover this flag.
            UiSpace passed = parent;
            passed.ownsTransforms = false;
            LayoutChildren(child, passed);
        }
    }
}

// The parent argument is the space around the object, except for a canvas, where it is the
// canvas's own space. top is overwritten by each hit, so the last one in drawing order remains.
void UiSystem::FindHit(GameObject& object, const UiSpace& parent, Vector2 point, Graphic*& top) const {
    UiSpace content = parent;
    bool hasRect = false;
    Rect screenRect;
    if (object.GetComponent<Canvas>()) {
        hasRect = true;
        screenRect = {parent.rect.min * parent.pixelsPerUnit, parent.rect.max * parent.pixelsPerUnit};
    } else if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        const RectPlacement placement = rect->Place(parent);
        hasRect = true;
        screenRect = placement.screenRect;
        content = placement.content;
    } else {
        content.ownsTransforms = false;
    }
    // Only the object's own graphics depend on this test. The children are searched either way,
    // since they may reach outside their parent's rect.
    if (hasRect && screenRect.Contains(point)) {
        for (const auto& component : object.Components()) {
            Graphic* graphic = dynamic_cast<Graphic*>(component.get());
            // The whole screen rect counts, whatever shape is drawn in it. Of several graphics on
            // one object the last component wins.
            if (graphic && graphic->RaycastTarget() && graphic->IsActiveAndEnabled()) top = graphic;
        }
    }
    // Later children draw over earlier ones, so a later hit replaces an earlier one.
    const std::vector<Transform*>& children = object.GetTransform().Children();
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject& child = children[i]->GetGameObject();
        // A nested canvas is left to GraphicAt, which searches the registered canvases one by one
        // and weighs their sort orders.
        if (!child.ActiveInHierarchy() || child.GetComponent<Canvas>()) continue;
        FindHit(child, content, point, top);
    }
}

Graphic* UiSystem::GraphicAt(Vector2 screenPoint) const {
    Graphic* best = nullptr;
    int bestOrder = 0;
    for (Canvas* canvas : _canvases) {
        Graphic* top = nullptr;
        FindHit(canvas->GetGameObject(), canvas->Space(), screenPoint, top);
        // On equal sort orders the canvas registered later wins: orders 0, 5, 5 give the third if
        // all are hit. Testing best first lets a canvas with a negative order win when it is the
        // only one hit.
        if (top && (!best || canvas->SortOrder() >= bestOrder)) {
            best = top;
            bestOrder = canvas->SortOrder();
        }
    }
    return best;
}

// Only the topmost graphic is asked, so a label on a button finds that button, while a raycast
// target in front that belongs to no button blocks the one behind it.
Button* UiSystem::ButtonAt(Vector2 screenPoint) const {
    Graphic* graphic = GraphicAt(screenPoint);
    return graphic ? graphic->GetGameObject().GetComponentInParent<Button>() : nullptr;
}

bool UiSystem::PressesButtonAt(Vector2 screenPoint) const {
    const Button* button = ButtonAt(screenPoint);
    // ButtonAt also returns buttons that cannot be pressed, so the state is checked here, by the
    // same conditions that let a touch begin a press.
    return button && button->Interactable() && button->IsActiveAndEnabled();
}

void UiSystem::RoutePointers() {
    // Systems live as long as the runtime, so one found is kept; until then it is looked for again.
    if (!_input) _input = _runtime.FindSystem<InputSystem>();
    const InputSystem* input = _input;
    if (!input) {
        _presses.clear();
        return;
    }
    auto find = [this](int fingerId) {
        return std::find_if(_presses.begin(), _presses.end(), [fingerId](const Press& p) { return p.fingerId == fingerId; });
    };
    // The count is read again each time: a click may turn input off, which empties the list.
    for (int i = 0; i < input->TouchCount(); ++i) {
        const Touch touch = input->GetTouch(i);
        auto press = find(touch.fingerId);
        switch (touch.phase) {
            case TouchPhase::Began: {
                // A finger id has at most one press, so one left over from an earlier touch gives
                // way to the new one.
                if (press != _presses.end()) _presses.erase(press);
                Button* button = ButtonAt(touch.position);
                // A button that takes no press still covers what lies behind it; nothing further
                // back is tried.
                if (button && button->Interactable() && button->IsActiveAndEnabled())
                    _presses.push_back({touch.fingerId, Ref<Button>(button), true});
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // Sliding off releases the button and sliding back presses it again. The ref is
                // tested first, because an emptied one would otherwise equal the nullptr ButtonAt
                // gives over blank space.
                if (press != _presses.end()) press->over = press->button && ButtonAt(touch.position) == press->button.Get();
                break;
            case TouchPhase::Ended: {
                if (press == _presses.end()) break;
                // The pointer is taken out before the erase, which invalidates press.
                Button* button = press->button.Get();
                _presses.erase(press);
                // Clicked last: the click runs game code, which may change anything.
                if (button && ButtonAt(touch.position) == button) button->Click();
                break;
            }
            case TouchPhase::Canceled:
                // A cancelled touch ends its press without a click, even over the button.
                if (press != _presses.end()) _presses.erase(press);
                break;
        }
    }
    // Presses whose finger is gone without an end (input turned off) are dropped.
    _presses.erase(std::remove_if(_presses.begin(), _presses.end(),
                                  [input](const Press& p) {
                                      // The list is read afresh for each press, so after a click
                                      // that emptied it every press is dropped.
                                      for (int i = 0; i < input->TouchCount(); ++i)
                                          if (input->GetTouch(i).fingerId == p.fingerId) return false;
                                      return true;
                                  }),
                   _presses.end());
}

void UiSystem::Register(Canvas& canvas) {
    // Registering twice keeps one entry; a second would lay the canvas out twice a frame.
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) _canvases.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    _canvases.erase(std::remove(_canvases.begin(), _canvases.end(), &canvas), _canvases.end());
}

void UiSystem::Register(Button& button) {
    if (std::find(_buttons.begin(), _buttons.end(), &button) == _buttons.end()) _buttons.push_back(&button);
}

void UiSystem::Unregister(Button& button) {
    _buttons.erase(std::remove(_buttons.begin(), _buttons.end(), &button), _buttons.end());
    // The press stays in the list with an empty ref, so the finger lifts without clicking, and the
    // button does not become pressed again if it is registered anew under the same touch.
    for (Press& press : _presses)
        if (press.button.Get() == &button) press.button.Reset();
}

}  // namespace Engine
