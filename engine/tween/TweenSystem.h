#pragma once
// TweenSystem: the pools of tweens and sequences of one runtime, stepped in FrameStep::Tweens.
// Tween:: and Sequence:: create it on first use; game code rarely needs it directly.
//
// Pools grow to the peak number alive at once and never shrink: a steady state of making and
// finishing tweens allocates nothing (callbacks live inline in the slots, see TweenCallback).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCallback.h"

namespace Engine {

class Runtime;

class TweenSystem final : public System {
public:
    explicit TweenSystem(Runtime& runtime);
    ~TweenSystem() override;

    void Step(FrameStep step) override;

    // Tweens and sequences waiting to play or playing (a tween inside a sequence counts as part of it).
    int PlayingCount() const;
    // Slots the pools hold; they stay at their peak.
    int TweenSlotCount() const { return int(_tweens.Size()); }
    int SequenceSlotCount() const { return int(_sequences.Size()); }
    // Kills every tween and sequence without callbacks.
    void KillAll();

private:
    friend class Tween;
    friend class Sequence;

    enum class State : uint8_t { Free, Waiting, Running, Dead };
    enum class Kind : uint8_t { Move, Fill };

    struct TweenSlot {
        uint32_t generation = 1;
        State state = State::Free;
        Kind kind = Kind::Move;
        Ease ease = DEFAULT_EASE;
        bool inSequence = false;
        ObjectId targetId;
        Transform* transform = nullptr;
        Image* image = nullptr;
        Vector3 fromPosition{0}, toPosition{0};
        float fromFill = 0, toFill = 0;
        float duration = 0;
        double startTime = 0;
        TweenCallback onComplete;
    };

    enum class ItemKind : uint8_t { Tween, Interval, Callback };
    struct SequenceItem {
        ItemKind kind = ItemKind::Interval;
        uint32_t tween = 0;  // slot index, ItemKind::Tween
        double start = 0;    // seconds into the sequence
        double duration = 0;
        TweenCallback callback;  // ItemKind::Callback
    };

    struct SequenceSlot {
        uint32_t generation = 1;
        State state = State::Free;
        bool linked = false;
        ObjectId link;
        double startTime = 0;
        double duration = 0;
        size_t next = 0;  // first item not yet finished
        std::vector<SequenceItem> items;  // cleared on reuse, keeps its capacity
        TweenCallback onComplete;
    };

    // Fixed blocks, so a slot never moves while a callback that made new slots is running.
    template <class T>
    class SlotPool {
    public:
        static constexpr uint32_t BLOCK = 64;
        T& operator[](uint32_t index) { return _blocks[index / BLOCK][index % BLOCK]; }
        const T& operator[](uint32_t index) const { return _blocks[index / BLOCK][index % BLOCK]; }
        uint32_t Size() const { return _size; }
        uint32_t Acquire();
        void Release(uint32_t index);

    private:
        std::vector<std::unique_ptr<T[]>> _blocks;
        std::vector<uint32_t> _free;
        uint32_t _size = 0;
    };

    struct Entry {
        bool sequence;
        uint32_t index;
        uint32_t generation;
    };

    Tween CreateTween(Kind kind, ObjectId target, float seconds);
    TweenSlot* Find(const Tween& tween);
    const TweenSlot* Find(const Tween& tween) const;
    SequenceSlot* Find(const Sequence& sequence);
    const SequenceSlot* Find(const Sequence& sequence) const;
    Sequence CreateSequence();
    void Append(SequenceSlot& sequence, Tween tween);

    void StepTween(TweenSlot& tween, double now);
    void StepSequence(SequenceSlot& sequence, double now);
    // The target's value now becomes the start value.
    static void Capture(TweenSlot& tween);
    // Writes the value at eased progress (1: exactly the end value).
    static void Apply(TweenSlot& tween, float eased);
    // Moves a tween to elapsed seconds of its duration (capturing its start value on its first
    // step); true when it has ended, which leaves it dead with its completion callback still to call.
    static bool Advance(TweenSlot& tween, double elapsed, double duration);
    bool SequenceTargetsAlive(const SequenceSlot& sequence);
    void ReleaseTween(uint32_t index);
    void ReleaseSequence(uint32_t index);
    void Sweep();

    Runtime& _runtime;
    SlotPool<TweenSlot> _tweens;
    SlotPool<SequenceSlot> _sequences;
    std::vector<Entry> _active;  // standalone tweens and sequences, in the order they were made
};

}  // namespace Engine
