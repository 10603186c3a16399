#pragma once
// Ref<T>: a weak handle to a scene object, its transform or one of its components (T may be an
// interface the component implements). It reads as absent once the target is destroyed, so code can
// keep references across frames; it never owns. Keep a Ref, never a raw pointer, past the current call.

#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace Engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target), _id(IdOf(target)) {}
    Ref(T& target) : Ref(&target) {}
    // A Ref to a derived type converts to a Ref to its base or interface.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) : _target(other.Get()), _id(other.Id()) {}

    // The target, or nullptr once it has been destroyed (or if none was set).
    T* Get() const { return ObjectTable::IsAlive(_id) ? _target : nullptr; }
    bool IsValid() const { return ObjectTable::IsAlive(_id); }
    explicit operator bool() const { return IsValid(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    ObjectId Id() const { return _id; }
    void Reset() { *this = Ref(); }

    // Engine-object equality: two absent handles are equal, whatever they once named.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        const bool a = IsValid(), b = other.IsValid();
        return a == b && (!a || _id == other.Id());
    }
    bool operator==(std::nullptr_t) const { return !IsValid(); }
    bool operator==(const T* other) const { return Get() == other && (other != nullptr || !IsValid()); }

private:
    static ObjectId IdOf(const T* target) {
        if (!target) return {};
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<const Object*>(target)->Id();
        } else {
            // An interface: find the object it is part of (the component implementing it).
            const Object* object = dynamic_cast<const Object*>(target);
            return object ? object->Id() : ObjectId{};
        }
    }

    T* _target = nullptr;
    ObjectId _id;
};

}  // namespace Engine
