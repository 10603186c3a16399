#pragma once
// Cancellation: a source kept by the object that starts a routine, and the tokens it hands to the
// routine, which tests them itself before each step. Source and tokens share one small state from a
// process-wide pool, counted by reference: a token stays safe to test after its source was disposed
// or destroyed, and creating and dropping sources in a steady state allocates nothing. Main thread only.

#include <cstdint>

namespace Engine {

namespace Detail {
struct CancellationState;
}

// Read side of a cancellation source. Copyable (a reference count, no allocation). The default
// token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    CancellationToken(const CancellationToken& other);
    CancellationToken(CancellationToken&& other) noexcept;
    CancellationToken& operator=(const CancellationToken& other);
    CancellationToken& operator=(CancellationToken&& other) noexcept;
    ~CancellationToken();

    // True once the source has been cancelled; keeps that answer after the source is gone.
    bool IsCancellationRequested() const;

private:
    friend class CancellationSource;
    explicit CancellationToken(Detail::CancellationState* state);

    Detail::CancellationState* _state = nullptr;
};

// Write side. Move-only; a default-constructed source is live and not cancelled.
class CancellationSource {
public:
    CancellationSource();
    CancellationSource(CancellationSource&& other) noexcept;
    // Disposes this source first (its tokens keep their answer).
    CancellationSource& operator=(CancellationSource&& other) noexcept;
    CancellationSource(const CancellationSource&) = delete;
    CancellationSource& operator=(const CancellationSource&) = delete;
    ~CancellationSource();

    // A token reading this source. After Dispose: a token that reads as the source did then.
    CancellationToken Token() const;
    // Every token of this source reads cancelled from now on. Does nothing once disposed.
    void Cancel();
    // After Dispose, the answer the source had when it was disposed.
    bool IsCancellationRequested() const;
    // Lets go of the shared state (it goes back to the pool once no token holds it). Idempotent.
    void Dispose();
    bool IsDisposed() const { return _state == nullptr; }

    // States taken from the pool and not yet given back: tests and leak checks use it.
    static int LiveStateCount();

private:
    Detail::CancellationState* _state = nullptr;
    bool _cancelledWhenDisposed = false;
};

}  // namespace Engine
