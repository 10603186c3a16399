/*
 * Runs a button's clicks, its listener list and its press animation. Click calls the scene
 * bindings, then walks the listeners by index while _dispatching is above zero; during that walk
 * the removal methods only mark entries, and the outermost click erases them at its end. StepPress
 * moves _press between 0 and 1 and derives the scale from it, and OnDisable undoes any press
 * before leaving the UI system.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {
// Seconds to shrink fully when pressed, and to grow back.
constexpr float PRESS_SECONDS = 0.08f;
}  // namespace

void Button::Describe(TypeBuilder<Button>& type) {
    type.Field("_interactable", &Button::_interactable)
        .Field("_onClick", &Button::_onClick)
        .Field("_pressedScale", &Button::_pressedScale);
}

void Button::SetInteractable(bool interactable) {
    if (interactable == _interactable) return;
    _interactable = interactable;
    if (IUiObserver* observer = UiSystem::ObserverOf(*this)) observer->OnInteractableChanged(*this, interactable);
}

void Button::Add(const Listener& listener) { _listeners.push_back(listener); }

void Button::Remove(const Listener& listener) {
    for (size_t i = 0; i < _listeners.size(); ++i) {
        Listener& l = _listeners[i];
        // Entries already marked are skipped, so removing a pair twice during a click takes out
        // two duplicates, not the same one twice.
        if (l.removed || l.receiver != listener.receiver || l.invoke != listener.invoke || l.handler != listener.handler) continue;
        // During a click the list is walked by index: mark now, erase once the click is over.
        if (_dispatching > 0) {
            l.removed = true;
            _pruneListeners = true;
        } else {
            _listeners.erase(_listeners.begin() + std::ptrdiff_t(i));
        }
        return;
    }
}

void Button::RemoveAllListeners() {
    if (_dispatching > 0) {
        for (Listener& l : _listeners) l.removed = true;
        _pruneListeners = true;
    } else {
        _listeners.clear();
    }
}

int Button::ListenerCount() const {
    return int(std::count_if(_listeners.begin(), _listeners.end(), [](const Listener& l) { return !l.removed; }));
}

void Button::Click() {
    if (!_interactable || !IsActiveAndEnabled()) return;
    // Handlers may destroy this button, so the reference is tested after each of them before any
    // member is touched.
    const Ref<Button> self(this);
    InvokeAll(_onClick);
    if (!self) return;
    ++_dispatching;
    // Read after the bindings have run and then fixed: a listener added during the walk waits for
    // a later click, and since removals only mark, every index below count stays valid.
    const size_t count = _listeners.size();
    for (size_t i = 0; i < count; ++i) {
        // Copied: a listener may add listeners, which can move the list.
        const Listener l = _listeners[i];
        if (l.removed || (l.checkAlive && !ObjectTable::IsAlive(l.receiverId))) continue;
        l.invoke(l.receiver, l.handler);
        if (!self) return;  // destroyed by its own listener: nothing of it may be touched now
    }
    // A nested click leaves the counter above zero, so the list is not compacted under the outer
    // loop.
    if (--_dispatching == 0 && _pruneListeners) {
        _listeners.erase(std::remove_if(_listeners.begin(), _listeners.end(), [](const Listener& l) { return l.removed; }),
                         _listeners.end());
        _pruneListeners = false;
    }
}

void Button::StepPress(bool pressed, float deltaTime) {
    _pressed = pressed;
    const float target = pressed ? 1.0f : 0.0f;
    if (_press == target) return;
    Transform& transform = GetTransform();
    // The rest scale is taken only when leaving rest; taken mid-press it would be an already
    // shrunken one.
    if (_press == 0.0f) _restScale = transform.LocalScale();
    // With a deltaTime of 0.02 the step is 0.25, so a first pressed step at _pressedScale 0.95
    // gives 0.9875 of the rest scale.
    const float step = PRESS_SECONDS > 0 ? deltaTime / PRESS_SECONDS : 1.0f;
    _press = pressed ? std::min(1.0f, _press + step) : std::max(0.0f, _press - step);
    // Back at rest: exactly the scale it had, so nothing drifts over many presses.
    transform.SetLocalScale(_press == 0.0f ? _restScale : _restScale * (1.0f + (_pressedScale - 1.0f) * _press));
}

void Button::ResetPress() {
    // At zero the transform is left alone, as _restScale may be unset or out of date.
    if (_press > 0.0f) GetTransform().SetLocalScale(_restScale);
    _press = 0;
    _pressed = false;
}

void Button::OnEnable() {
    _system = &GetGameObject().GetScene().GetRuntime().GetSystem<UiSystem>();
    _system->Register(*this);
}

void Button::OnDisable() {
    ResetPress();
    if (_system) _system->Unregister(*this);
    _system = nullptr;
}

}  // namespace Engine

TAPEWISE_REGISTER_COMPONENT(Engine::Button);
