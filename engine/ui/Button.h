#pragma once
// Button: a tap target. A tap that begins and ends on it clicks it once, on release (UiSystem routes
// the touches); a click calls the click bindings set in the scene file, then the listeners added by
// code, in the order they were added. A non-interactable button, or one that is disabled or on an
// inactive object, does not click. While pressed it shrinks a little (its transform's scale).
//
// Listeners are a receiver and one of its methods, removed by the same pair:
//
//     _continueButton->AddListener(*this, &GameViewController::OnClickContinue);
//     _continueButton->RemoveListener(*this, &GameViewController::OnClickContinue);
//
// A receiver that is an engine object (a component) and has been destroyed is skipped.

#include <array>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/content/MethodBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

template <class T>
class TypeBuilder;
class UiSystem;

class Button final : public Component {
public:
    static void Describe(TypeBuilder<Button>& type);

    // Default true. Changes are told to the UI observer.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);

    // Adds handler on receiver; adding the same pair twice calls it twice.
    template <class R, class C>
    void AddListener(R& receiver, void (C::*handler)());
    // Removes the first listener with this receiver and handler; nothing when there is none.
    template <class R, class C>
    void RemoveListener(R& receiver, void (C::*handler)());
    void RemoveAllListeners();
    int ListenerCount() const;

    // What a tap does: the bindings, then the listeners (each listener added by the time the click
    // starts). Nothing when the button is not interactable or not active and enabled.
    void Click();

    // Scale while pressed, relative to the rest scale (default 0.95).
    float PressedScale() const { return _pressedScale; }
    void SetPressedScale(float scale) { _pressedScale = scale; }
    // True while a touch that began on the button is held over it.
    bool IsPressed() const { return _pressed; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    using HandlerBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Listener {
        void* receiver;
        ObjectId receiverId;  // checked when the receiver is an engine object
        bool checkAlive;
        void (*invoke)(void* receiver, const HandlerBytes& handler);
        HandlerBytes handler;
        bool removed;
    };

    template <class C>
    static void InvokeHandler(void* receiver, const HandlerBytes& handler) {
        void (C::*method)();
        std::memcpy(&method, handler.data(), sizeof(method));
        (static_cast<C*>(receiver)->*method)();
    }
    template <class R, class C>
    static Listener MakeListener(R& receiver, void (C::*handler)());
    void Add(const Listener& listener);
    void Remove(const Listener& listener);
    // The press effect, stepped by the UI system.
    void StepPress(bool pressed, float deltaTime);
    void ResetPress();

    std::vector<MethodBinding> _onClick;
    bool _interactable = true;
    float _pressedScale = 0.95f;

    std::vector<Listener> _listeners;
    int _dispatching = 0;  // clicks running (a listener may click again)
    bool _pruneListeners = false;
    UiSystem* _system = nullptr;
    bool _pressed = false;
    float _press = 0;        // 0 at rest .. 1 fully pressed
    Vector3 _restScale{1};
};

template <class R, class C>
Button::Listener Button::MakeListener(R& receiver, void (C::*handler)()) {
    static_assert(std::is_base_of_v<C, R>, "Button listener: the handler must be a method of the receiver's class or a base");
    static_assert(sizeof(handler) <= sizeof(HandlerBytes), "Button listener: unexpected size of a method pointer");
    Listener listener{};
    C* target = &receiver;
    listener.receiver = target;
    if constexpr (std::is_base_of_v<Object, R>) {
        listener.receiverId = static_cast<const Object&>(receiver).Id();
        listener.checkAlive = true;
    }
    listener.invoke = &InvokeHandler<C>;
    std::memcpy(listener.handler.data(), &handler, sizeof(handler));
    return listener;
}

template <class R, class C>
void Button::AddListener(R& receiver, void (C::*handler)()) {
    Add(MakeListener(receiver, handler));
}

template <class R, class C>
void Button::RemoveListener(R& receiver, void (C::*handler)()) {
    Remove(MakeListener(receiver, handler));
}

}  // namespace Engine
