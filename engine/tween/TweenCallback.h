#pragma once
// TweenCallback: a move-only void() callable kept inline in a fixed buffer, so tweens and sequences
// can hold their completion and step callbacks without a heap allocation. A callable that does not
// fit fails to compile: capture less (a pointer or a Ref instead of a copy of a big object).

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

class TweenCallback {
public:
    // Bytes available for the callable: room for a std::function plus two pointers.
    static constexpr std::size_t CAPACITY = 64;

    TweenCallback() = default;
    TweenCallback(std::nullptr_t) {}

    // Any void() callable that fits. An empty std::function or a null function pointer gives an
    // empty callback, so "no callback" can be handed over as either.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, TweenCallback> && std::is_invocable_r_v<void, D&>>>
    TweenCallback(F&& callable) {
        static_assert(sizeof(D) <= CAPACITY,
                      "TweenCallback: the callable is too big to keep inline; capture a pointer or a Ref instead");
        static_assert(alignof(D) <= alignof(std::max_align_t), "TweenCallback: the callable is over-aligned");
        static_assert(std::is_nothrow_move_constructible_v<D>, "TweenCallback: the callable must move without throwing");
        if constexpr (std::is_constructible_v<bool, const D&>) {
            if (!static_cast<bool>(callable)) return;
        }
        ::new (static_cast<void*>(_storage)) D(std::forward<F>(callable));
        _invoke = [](void* self) { (*static_cast<D*>(self))(); };
        _manage = [](void* self, void* moveTo) {
            D* callableSelf = static_cast<D*>(self);
            if (moveTo) ::new (moveTo) D(std::move(*callableSelf));
            callableSelf->~D();
        };
    }

    TweenCallback(TweenCallback&& other) noexcept { MoveFrom(other); }
    TweenCallback& operator=(TweenCallback&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    TweenCallback(const TweenCallback&) = delete;
    TweenCallback& operator=(const TweenCallback&) = delete;
    ~TweenCallback() { Reset(); }

    explicit operator bool() const { return _invoke != nullptr; }
    // Calls the callable; an empty callback does nothing.
    void operator()() {
        if (_invoke) _invoke(_storage);
    }
    void Reset() {
        if (_manage) _manage(_storage, nullptr);
        _invoke = nullptr;
        _manage = nullptr;
    }

private:
    void MoveFrom(TweenCallback& other) {
        if (!other._manage) return;
        other._manage(other._storage, _storage);
        _invoke = other._invoke;
        _manage = other._manage;
        other._invoke = nullptr;
        other._manage = nullptr;
    }

    alignas(std::max_align_t) unsigned char _storage[CAPACITY];
    void (*_invoke)(void* self) = nullptr;
    // Moves the callable into moveTo (when not null), then destroys it in self.
    void (*_manage)(void* self, void* moveTo) = nullptr;
};

}  // namespace Engine
