#pragma once
// Action<Args...>: a list of callbacks an owner hands out so other parts can subscribe to it
// (OnInitializeEvent, FindTargetEvent, OnWrappingEvent, ...). Subscribing appends; unsubscribing
// removes the last entry with the same receiving object and handler; invoking calls every entry in
// the order added, as the list stood when the invocation began, and does nothing when it is empty.

#include <cstring>
#include <functional>
#include <vector>

namespace Services::Events {

template <class... Args>
class Action {
public:
    template <class C>
    void Add(C* receiver, void (C::*handler)(Args...)) {
        _entries.push_back(Entry::Make(receiver, handler));
    }
    template <class C>
    void Remove(C* receiver, void (C::*handler)(Args...)) {
        const Entry key = Entry::Make(receiver, handler);
        for (size_t i = _entries.size(); i-- > 0;) {
            if (_entries[i].SameAs(key)) {
                _entries.erase(_entries.begin() + std::ptrdiff_t(i));
                return;
            }
        }
    }
    // Calls the entries present when the call begins, even if a callback unsubscribes itself.
    void Invoke(Args... args) const {
        if (_entries.empty()) return;
        const std::vector<Entry> snapshot = _entries;
        for (const Entry& entry : snapshot) entry.call(entry.receiver, entry.handler, args...);
    }
    bool Empty() const { return _entries.empty(); }
    int Count() const { return int(_entries.size()); }

private:
    struct Entry {
        void* receiver = nullptr;
        alignas(void*) unsigned char handler[2 * sizeof(void*)] = {};
        void (*call)(void*, const unsigned char*, Args...) = nullptr;

        template <class C>
        static Entry Make(C* receiver, void (C::*method)(Args...)) {
            static_assert(sizeof(method) <= sizeof(Entry::handler), "Action: member pointer too large");
            Entry e;
            e.receiver = receiver;
            std::memcpy(e.handler, &method, sizeof(method));
            e.call = [](void* r, const unsigned char* h, Args... a) {
                void (C::*m)(Args...);
                std::memcpy(&m, h, sizeof(m));
                (static_cast<C*>(r)->*m)(a...);
            };
            return e;
        }
        bool SameAs(const Entry& o) const {
            return receiver == o.receiver && call == o.call && std::memcmp(handler, o.handler, sizeof(handler)) == 0;
        }
    };
    std::vector<Entry> _entries;
};

}  // namespace Services::Events
