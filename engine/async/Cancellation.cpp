/*
 * Lets a source signal cancellation to its tokens through a small shared state that holds a flag
 * and a reference count. States come from a pooled free list and go back to it when the last
 * source or token lets go. Counts, flags and the pool are plain variables without locks, so
 * sources and tokens must not be used from several threads at once. A disposed source has no state
 * left and answers from a remembered flag.
 */
#include "engine/async/Cancellation.h"

#include <cassert>
#include <utility>

namespace Engine {

namespace Detail {
struct CancellationState {
    uint32_t references = 0;
    bool cancelled = false;
    // Set only on the shared "cancelled for good" state handed out by disposed, cancelled sources.
    bool pinned = false;
    // Links the free list; null while the state is in use.
    CancellationState* nextFree = nullptr;
};
}  // namespace Detail

namespace {
using Detail::CancellationState;

constexpr int CHUNK_STATES = 64;

// Trivially destructible, so tokens released during static destruction still find it. Chunks are
// never freed: the pool only grows to the largest number of live sources and tokens.
struct StatePool {
    CancellationState* freeStates = nullptr;
    int liveStates = 0;
};
constinit StatePool pool;
// Pinned, so AddReference and Release skip it and it never enters the free list.
constinit CancellationState cancelledForGood{1, true, true, nullptr};

// Returns a state whose count is already 1, owned by the caller, so the source's constructor adds
// no reference. An empty list is refilled with a chunk of 64 linked states, of which 63 remain
// after the first is taken.
CancellationState* Acquire() {
    if (!pool.freeStates) {
        CancellationState* chunk = new CancellationState[CHUNK_STATES];
        for (int i = 0; i < CHUNK_STATES; ++i) chunk[i].nextFree = i + 1 < CHUNK_STATES ? &chunk[i + 1] : nullptr;
        pool.freeStates = chunk;
    }
    CancellationState* state = pool.freeStates;
    pool.freeStates = state->nextFree;
    *state = CancellationState{1, false, false, nullptr};
    ++pool.liveStates;
    return state;
}

void AddReference(CancellationState* state) {
    if (state && !state->pinned) ++state->references;
}

// Drops one reference; the last one puts the state at the head of the free list, where the next
// Acquire picks it up and resets it.
void Release(CancellationState* state) {
    if (!state || state->pinned) return;
    assert(state->references > 0 && "CancellationState released more often than referenced: a token or source was "
                                    "copied bytewise; copy it through its constructors");
    if (--state->references > 0) return;
    state->nextFree = pool.freeStates;
    pool.freeStates = state;
    --pool.liveStates;
}
}  // namespace

CancellationToken::CancellationToken(CancellationState* state) : _state(state) { AddReference(_state); }

CancellationToken::CancellationToken(const CancellationToken& other) : _state(other._state) { AddReference(_state); }

CancellationToken::CancellationToken(CancellationToken&& other) noexcept : _state(std::exchange(other._state, nullptr)) {}

CancellationToken& CancellationToken::operator=(const CancellationToken& other) {
    // Reference first: other may be the last holder of a state this token also holds.
    AddReference(other._state);
    Release(_state);
    _state = other._state;
    return *this;
}

CancellationToken& CancellationToken::operator=(CancellationToken&& other) noexcept {
    // Without this check, self-move would release the state and then keep pointing at it.
    if (this != &other) {
        Release(_state);
        _state = std::exchange(other._state, nullptr);
    }
    return *this;
}

CancellationToken::~CancellationToken() { Release(_state); }

// A token without a state, such as a moved-from one, reports false.
bool CancellationToken::IsCancellationRequested() const { return _state && _state->cancelled; }

CancellationSource::CancellationSource() : _state(Acquire()) {}

CancellationSource::CancellationSource(CancellationSource&& other) noexcept
    : _state(std::exchange(other._state, nullptr)), _cancelledWhenDisposed(other._cancelledWhenDisposed) {}

CancellationSource& CancellationSource::operator=(CancellationSource&& other) noexcept {
    if (this != &other) {
        Release(_state);
        _state = std::exchange(other._state, nullptr);
        _cancelledWhenDisposed = other._cancelledWhenDisposed;
    }
    return *this;
}

CancellationSource::~CancellationSource() { Release(_state); }

// After Dispose, a source that was cancelled hands out tokens on the shared pinned state, and one
// that was not hands out tokens that can never be cancelled.
CancellationToken CancellationSource::Token() const {
    if (_state) return CancellationToken(_state);
    return _cancelledWhenDisposed ? CancellationToken(&cancelledForGood) : CancellationToken();
}

void CancellationSource::Cancel() {
    if (_state) _state->cancelled = true;
}

bool CancellationSource::IsCancellationRequested() const { return _state ? _state->cancelled : _cancelledWhenDisposed; }

void CancellationSource::Dispose() {
    if (!_state) return;
    // Read before the release, which may recycle the state. Tokens still holding it keep it alive
    // with its flag as it stands.
    _cancelledWhenDisposed = _state->cancelled;
    Release(std::exchange(_state, nullptr));
}

// Counts states in use, not handles: a source with three tokens counts as one.
int CancellationSource::LiveStateCount() { return pool.liveStates; }

}  // namespace Engine
