/*
 * Advances the tweens and sequences once per tween step, from slots in two pools. A new item goes
 * on the _active list in creation order with its slot's generation; Step walks that list, and
 * Sweep then frees what is Dead. A state goes from Waiting to Running to Dead, and to Free only in
 * the sweep, so callbacks can kill items or look at handles while their slot still exists. Once a
 * tween is appended, its sequence alone advances and releases it. Handles and list entries count
 * only while their generation matches the slot's.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace Engine {

// Slots live in separately allocated blocks, so growing the pool does not move them. Step relies
// on this: a callback may create tweens while references to the current slot are held.
template <class T>
uint32_t TweenSystem::SlotPool<T>::Acquire() {
    if (_free.empty()) {
        // Only when the pool grows past its peak.
        _blocks.push_back(std::make_unique<T[]>(BLOCK));
        // Room for every index, so Release never has to allocate.
        _free.reserve(_blocks.size() * BLOCK);
        // Pushed from high to low because indices are taken from the back: a new block hands out
        // its lowest index first.
        for (uint32_t i = BLOCK; i-- > 0;) _free.push_back(_size + i);
        _size += BLOCK;
    }
    const uint32_t index = _free.back();
    _free.pop_back();
    return index;
}

template <class T>
void TweenSystem::SlotPool<T>::Release(uint32_t index) {
    _free.push_back(index);
}

TweenSystem::TweenSystem(Runtime& runtime) : _runtime(runtime) { runtime.AddStep(FrameStep::Tweens, this); }

TweenSystem::~TweenSystem() = default;

Tween TweenSystem::CreateTween(Kind kind, ObjectId target, float seconds) {
    const uint32_t index = _tweens.Acquire();
    TweenSlot& slot = _tweens[index];
    slot.state = State::Waiting;
    slot.kind = kind;
    slot.ease = DEFAULT_EASE;
    slot.inSequence = false;
    slot.targetId = target;
    slot.transform = nullptr;
    slot.image = nullptr;
    slot.duration = std::max(0.0f, seconds);
    // Time counts from creation, not from the first step. For a tween in a sequence this value is
    // not used; the item's start time takes its place.
    slot.startTime = _runtime.Time();
    _active.push_back({false, index, slot.generation});
    return Tween(this, index, slot.generation);
}

TweenSystem::TweenSlot* TweenSystem::Find(const Tween& tween) {
    if (tween._system != this || tween._index >= _tweens.Size()) return nullptr;
    TweenSlot& slot = _tweens[tween._index];
    // The generation rejects a handle whose slot was freed and taken again by another tween.
    return slot.generation == tween._generation && slot.state != State::Free ? &slot : nullptr;
}

const TweenSystem::TweenSlot* TweenSystem::Find(const Tween& tween) const {
    return const_cast<TweenSystem*>(this)->Find(tween);
}

TweenSystem::SequenceSlot* TweenSystem::Find(const Sequence& sequence) {
    if (sequence._system != this || sequence._index >= _sequences.Size()) return nullptr;
    SequenceSlot& slot = _sequences[sequence._index];
    return slot.generation == sequence._generation && slot.state != State::Free ? &slot : nullptr;
}

const TweenSystem::SequenceSlot* TweenSystem::Find(const Sequence& sequence) const {
    return const_cast<TweenSystem*>(this)->Find(sequence);
}

Sequence TweenSystem::CreateSequence() {
    const uint32_t index = _sequences.Acquire();
    SequenceSlot& slot = _sequences[index];
    slot.state = State::Waiting;
    slot.linked = false;
    slot.link = {};
    slot.startTime = _runtime.Time();
    slot.duration = 0;
    slot.next = 0;
    _active.push_back({true, index, slot.generation});
    return Sequence(this, index, slot.generation);
}

void TweenSystem::Append(SequenceSlot& sequence, Tween tween) {
    TweenSlot* slot = Find(tween);
    assert(slot && slot->state == State::Waiting && !slot->inSequence &&
           "Sequence::Append: the tween has started, finished or is in another sequence: append a tween right after making it");
    // Repeats the assert's test for builds without asserts: a tween in two sequences would be
    // advanced and released twice.
    if (!slot || slot->state != State::Waiting || slot->inSequence) return;
    slot->inSequence = true;
    SequenceItem item;
    item.kind = ItemKind::Tween;
    // The bare index is enough: a tween in a sequence is released only together with that
    // sequence, so the slot cannot be reused before then.
    item.tween = tween._index;
    item.start = sequence.duration;
    item.duration = slot->duration;
    sequence.duration += slot->duration;
    sequence.items.push_back(std::move(item));
}

// Runs at the first advance rather than at creation, so a tween late in a sequence starts from
// where the earlier ones left the target.
void TweenSystem::Capture(TweenSlot& tween) {
    if (tween.kind == Kind::Move) tween.fromPosition = tween.transform->Position();
    else tween.fromFill = tween.image->FillAmount();
}

void TweenSystem::Apply(TweenSlot& tween, float eased) {
    if (tween.kind == Kind::Move) {
        // Lands exactly on the end value: the interpolation would round it.
        tween.transform->SetPosition(eased >= 1.0f ? tween.toPosition
                                                   : tween.fromPosition + (tween.toPosition - tween.fromPosition) * eased);
    } else {
        tween.image->SetFillAmount(eased >= 1.0f ? tween.toFill : tween.fromFill + (tween.toFill - tween.fromFill) * eased);
    }
}

// Moves the tween to elapsed seconds after its own start and returns true in the step it lands.
// The caller runs the completion callback, because a sequence must first step past the item.
bool TweenSystem::Advance(TweenSlot& tween, double elapsed, double duration) {
    if (tween.state == State::Waiting) {
        Capture(tween);
        tween.state = State::Running;
    }
    // A duration of 0 fails this test at once, so the tween lands in its first step and the
    // division never sees 0.
    if (elapsed < duration) {
        Apply(tween, Evaluate(tween.ease, float(elapsed / duration)));
        return false;
    }
    Apply(tween, 1.0f);
    // Dead before the callback: it may look at the handle, and its slot stays until the sweep.
    tween.state = State::Dead;
    return true;
}

void TweenSystem::StepTween(TweenSlot& tween, double now) {
    // The id is checked before the raw target pointer is used, since the pointer itself cannot
    // tell that its object is gone.
    if (!ObjectTable::IsAlive(tween.targetId)) {
        tween.state = State::Dead;
        return;
    }
    if (Advance(tween, now - tween.startTime, tween.duration)) tween.onComplete();
}

bool TweenSystem::SequenceTargetsAlive(const SequenceSlot& sequence) {
    if (sequence.linked && !ObjectTable::IsAlive(sequence.link)) return false;
    // Starts at next because finished items no longer need their targets. One lost target among
    // the remaining tweens ends the whole sequence, except that of a tween already killed.
    for (size_t i = sequence.next; i < sequence.items.size(); ++i) {
        const SequenceItem& item = sequence.items[i];
        if (item.kind != ItemKind::Tween) continue;
        const TweenSlot& tween = _tweens[item.tween];
        if (tween.state != State::Dead && !ObjectTable::IsAlive(tween.targetId)) return false;
    }
    return true;
}

// Plays items from next on until one is still under way. With a 1 s tween, a 1.5 s interval, a
// callback and another 1 s tween, the starts are 0, 1, 2.5 and 2.5; a step at 3 s during the
// interval ends it, runs the callback and puts the last tween at half its time.
void TweenSystem::StepSequence(SequenceSlot& sequence, double now) {
    if (!SequenceTargetsAlive(sequence)) {
        sequence.state = State::Dead;
        return;
    }
    sequence.state = State::Running;
    const double elapsed = now - sequence.startTime;
    // Several items may finish in one step (a long frame); each runs in timeline order. Callbacks
    // may kill the sequence (checked after each) but cannot append to it (it has started).
    while (sequence.next < sequence.items.size()) {
        SequenceItem& item = sequence.items[sequence.next];
        if (elapsed < item.start) return;
        switch (item.kind) {
            case ItemKind::Tween: {
                TweenSlot& tween = _tweens[item.tween];
                // The killed tween's time is not taken out: the next item still waits for its own
                // start.
                if (tween.state == State::Dead) {  // killed through its own handle
                    ++sequence.next;
                    continue;
                }
                // Measured from the item's planned start, not from this step, so late frames do
                // not add up to drift.
                if (!Advance(tween, elapsed - item.start, item.duration)) return;
                // Stepped past before the callback runs, as for callback items below, so next
                // already points at the item to play after it.
                ++sequence.next;
                tween.onComplete();
                break;
            }
            case ItemKind::Interval:
                if (elapsed < item.start + item.duration) return;
                ++sequence.next;
                break;
            case ItemKind::Callback:
                ++sequence.next;
                item.callback();
                break;
        }
        // A kill from a callback stops here, before the next item and before the sequence's own
        // completion callback.
        if (sequence.state == State::Dead) return;
    }
    // Dead before the callback, so the handle reads inactive inside it, as for a single tween.
    sequence.state = State::Dead;
    sequence.onComplete();
}

void TweenSystem::Step(FrameStep) {
    const double now = _runtime.Time();
    // Tweens and sequences made by callbacks during this step start in the next one.
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, because a callback may create tweens and the list may reallocate as it grows.
        const Entry entry = _active[i];
        if (entry.sequence) {
            SequenceSlot& sequence = _sequences[entry.index];
            if (sequence.generation == entry.generation && (sequence.state == State::Waiting || sequence.state == State::Running))
                StepSequence(sequence, now);
        } else {
            TweenSlot& tween = _tweens[entry.index];
            // Appended tweens still have an entry until the next sweep; without this test they
            // would play on their own as well as in the sequence.
            if (tween.generation == entry.generation && !tween.inSequence &&
                (tween.state == State::Waiting || tween.state == State::Running))
                StepTween(tween, now);
        }
    }
    Sweep();
}

// Compacts the list in place, keeping the order, which decides who writes last when tweens share a
// target. It runs after the loop in Step, so no callback is executing when its slot is released.
void TweenSystem::Sweep() {
    size_t kept = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        const Entry entry = _active[i];
        bool keep = false;
        if (entry.sequence) {
            SequenceSlot& sequence = _sequences[entry.index];
            // A mismatch means the slot was released earlier, so the entry is just dropped.
            if (sequence.generation == entry.generation) {
                if (sequence.state == State::Dead) ReleaseSequence(entry.index);
                else keep = true;
            }
        } else {
            TweenSlot& tween = _tweens[entry.index];
            // A tween in a sequence leaves this list; its sequence releases it.
            if (tween.generation == entry.generation && !tween.inSequence) {
                if (tween.state == State::Dead) ReleaseTween(entry.index);
                else keep = true;
            }
        }
        if (keep) _active[kept++] = entry;
    }
    _active.resize(kept);
}

void TweenSystem::ReleaseTween(uint32_t index) {
    TweenSlot& slot = _tweens[index];
    slot.onComplete.Reset();
    slot.state = State::Free;
    slot.inSequence = false;
    slot.transform = nullptr;
    slot.image = nullptr;
    // Outdates every remaining handle and entry for this slot. On overflow it skips 0, the
    // generation of an empty handle.
    if (++slot.generation == 0) slot.generation = 1;
    _tweens.Release(index);
}

void TweenSystem::ReleaseSequence(uint32_t index) {
    SequenceSlot& slot = _sequences[index];
    // Includes tweens that never got to play, since nothing else would return their slots to the
    // pool.
    for (const SequenceItem& item : slot.items)
        if (item.kind == ItemKind::Tween) ReleaseTween(item.tween);
    slot.items.clear();
    slot.onComplete.Reset();
    slot.state = State::Free;
    if (++slot.generation == 0) slot.generation = 1;
    _sequences.Release(index);
}

// Counts a sequence as one and leaves out its tweens. The state is tested too, because dead
// entries stay listed until the next sweep.
int TweenSystem::PlayingCount() const {
    int count = 0;
    for (const Entry& entry : _active) {
        State state = State::Free;
        if (entry.sequence) {
            const SequenceSlot& sequence = _sequences[entry.index];
            if (sequence.generation == entry.generation) state = sequence.state;
        } else {
            const TweenSlot& tween = _tweens[entry.index];
            if (tween.generation == entry.generation && !tween.inSequence) state = tween.state;
        }
        if (state == State::Waiting || state == State::Running) ++count;
    }
    return count;
}

// Marks only, so it can be called from a callback during a step; the slots are freed by the next
// sweep. Tweens in a sequence stop with it even when they have no entry left here.
void TweenSystem::KillAll() {
    for (const Entry& entry : _active) {
        if (entry.sequence) {
            SequenceSlot& sequence = _sequences[entry.index];
            if (sequence.generation == entry.generation && sequence.state != State::Free) sequence.state = State::Dead;
        } else {
            TweenSlot& tween = _tweens[entry.index];
            if (tween.generation == entry.generation && tween.state != State::Free) tween.state = State::Dead;
        }
    }
}

}  // namespace Engine
