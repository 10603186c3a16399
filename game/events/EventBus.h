#pragma once
// EventBus<T>: the process-wide publish/subscribe bus, one independent channel per event type.
// A raise stores the record as the type's current state and calls every listener with it,
// synchronously, in registration order, before it returns. Channels live for the whole run and
// nothing clears them: scene loads leave listeners and current states as they are.
//
// A listener is the pair (receiving object, handler method); removing names the same pair again:
//
//     EventBus<GameLoseEvent>::AddListener(this, &PlayerController::OnLoseHandler, false);
//     EventBus<GameLoseEvent>::RemoveListener(this, &PlayerController::OnLoseHandler);
//
// Dispatch walks the list by position and re-reads its length before every step, so a listener
// added during a dispatch is called in it, and removing an entry at or before the current position
// skips the entry that followed (it is called on the next raise). Main thread only; no locks.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/events/EventTrace.h"

namespace Services::Events {

namespace Detail {
// A plain function that a non-virtual member function pointer stands for, and the receiver it
// expects, read from the member pointer's representation on the ABIs we build for (x86 Itanium;
// ARM and WebAssembly keep the virtual mark in the adjustment instead). Both pass the receiver as
// a hidden first argument, so the method can be called as fn(receiver, evt): one indirect call
// in place of a thunk calling through the member pointer. False for virtual methods and on other
// ABIs, which keep the thunk.
template <class Method>
bool DirectCallOf(void* receiver, Method method, void*& fn, void*& target) {
#if defined(__x86_64__) || defined(__i386__) || defined(__wasm__) || defined(__aarch64__) || defined(__arm__)
    struct Parts {
        uintptr_t ptr;
        ptrdiff_t adj;
    };
    if constexpr (sizeof(Method) == sizeof(Parts)) {
        Parts parts;
        std::memcpy(&parts, &method, sizeof(parts));
#if defined(__wasm__) || defined(__aarch64__) || defined(__arm__)
        if (parts.adj & 1) return false;
        const ptrdiff_t adjust = parts.adj >> 1;
#else
        if (parts.ptr & 1) return false;
        const ptrdiff_t adjust = parts.adj;
#endif
        std::memcpy(&fn, &parts.ptr, sizeof(fn));
        target = static_cast<char*>(receiver) + adjust;
        return fn != nullptr;
    }
#endif
    (void)receiver, (void)method, (void)fn, (void)target;
    return false;
}
}  // namespace Detail

template <class T>
class EventListener {
public:
    // An empty listener: it may be registered, and is skipped when a raise reaches it.
    EventListener() = default;
    template <class C>
    EventListener(C* receiver, void (C::*handler)(const T&)) : _receiver(receiver) {
        static_assert(sizeof(handler) <= sizeof(_handler), "EventListener: member pointer too large");
        if (!receiver || !handler) return;
        std::memcpy(_handler, &handler, sizeof(handler));
        _call = [](void* r, const unsigned char* h, const T& evt) {
            void (C::*method)(const T&);
            std::memcpy(&method, h, sizeof(method));
            (static_cast<C*>(r)->*method)(evt);
        };
        void* fn = nullptr;
        if (Detail::DirectCallOf(receiver, handler, fn, _target)) _direct = reinterpret_cast<Direct>(fn);
    }

    bool IsPresent() const { return _call != nullptr; }
    // Calls the handler; nothing for an empty listener. Everything the call needs is read before
    // it, so the call may add listeners and move the list this listener lies in.
    void operator()(const T& evt) const {
        if (const Direct direct = _direct) return direct(_target, evt);
        if (!_call) return;
        const EventListener copy = *this;
        copy._call(copy._receiver, copy._handler, evt);
    }
    // Same receiving object and same handler.
    bool operator==(const EventListener& other) const {
        return _receiver == other._receiver && _call == other._call &&
               std::memcmp(_handler, other._handler, sizeof(_handler)) == 0;
    }

private:
    using Direct = void (*)(void*, const T&);
    void* _receiver = nullptr;
    alignas(void*) unsigned char _handler[2 * sizeof(void*)] = {};
    void (*_call)(void*, const unsigned char*, const T&) = nullptr;
    // The method itself and its receiver, where the member pointer gives them (non-virtual).
    Direct _direct = nullptr;
    void* _target = nullptr;
};

template <class T>
class EventBus {
public:
    EventBus() = delete;

    // Appends the listener (an empty one too). With instantNotify, a present listener is called at
    // once with the record raised last on this channel, if there is one.
    static void AddListener(EventListener<T> listener, bool instantNotify) {
        Channel& c = TheChannel();
        c.listeners.push_back(listener);
        if (instantNotify && c.currentInfoState) listener(*c.currentInfoState);
    }
    template <class C>
    static void AddListener(C* receiver, void (C::*handler)(const T&), bool instantNotify) {
        AddListener(EventListener<T>(receiver, handler), instantNotify);
    }

    // Stores the record as the current state, then calls every present listener with it.
    static void RaiseRegistrationInfo(T state) {
        Channel& c = TheChannel();
        // Made anew rather than assigned: no test of whether a state is there yet.
        c.currentInfoState.emplace(state);
        if (EventTrace::IsOn()) EventTrace::Raised(EventTypeName<T>(), EventPayloadText(state));
        // The listeners' own copy: the record this raise was given, not the current state a nested
        // raise may have replaced. Copied from the argument, so that an inlined raise of a small
        // record keeps it in registers instead of reading back in one load the fields its caller
        // has just stored one by one (a load that waits for the stores).
        const T record = state;
        for (size_t i = 0; i < c.listeners.size(); ++i) c.listeners[i](record);
    }

    // Removes the first entry with the same receiving object and handler; nothing if there is none.
    static void RemoveListener(EventListener<T> listener) {
        auto& list = TheChannel().listeners;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (*it == listener) {
                list.erase(it);
                return;
            }
        }
    }
    template <class C>
    static void RemoveListener(C* receiver, void (C::*handler)(const T&)) {
        RemoveListener(EventListener<T>(receiver, handler));
    }

    // The record raised last on this channel, if any.
    static const T* CurrentInfoState() {
        const Channel& c = TheChannel();
        return c.currentInfoState ? &*c.currentInfoState : nullptr;
    }
    static int ListenerCount() { return int(TheChannel().listeners.size()); }

private:
    struct Channel {
        std::vector<EventListener<T>> listeners;
        std::optional<T> currentInfoState;
    };
    // Made on first use of the type, kept until the program ends.
    static Channel& TheChannel() {
        static Channel channel;
        return channel;
    }
};

}  // namespace Services::Events
