/*
 * Builds and controls a sequence through a small handle whose data lives in a slot of the
 * TweenSystem. Each call on a handle looks its slot up again, so a call on an empty or outdated
 * handle does nothing and chaining still works. The appends lay items end to end by using the
 * slot's running duration as the next start time, and they work only while the slot is Waiting,
 * before the first tween step that reaches it.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenSystem.h"

namespace Engine {

namespace {
// Appending to a sequence that plays would shift a timeline already under way.
bool CanAppend(const void* slot, bool waiting) {
    // A null slot means an outdated handle and is refused silently; only an append to a started
    // sequence asserts, or logs where asserts are compiled out.
    assert((!slot || waiting) && "Sequence: append everything before the sequence starts playing (the tween step after Create)");
    if (slot && !waiting) Log::Error("Sequence: an append after the sequence started playing was ignored");
    return slot && waiting;
}
}  // namespace

Sequence Sequence::Create() { return Runtime::Get().GetSystem<TweenSystem>().CreateSequence(); }

Sequence& Sequence::Append(Tween tween) {
    if (!_system) return *this;
    TweenSystem::SequenceSlot* slot = _system->Find(*this);
    if (CanAppend(slot, slot && slot->state == TweenSystem::State::Waiting)) _system->Append(*slot, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!_system) return *this;
    TweenSystem::SequenceSlot* slot = _system->Find(*this);
    if (!CanAppend(slot, slot && slot->state == TweenSystem::State::Waiting)) return *this;
    TweenSystem::SequenceItem item;
    item.kind = TweenSystem::ItemKind::Interval;
    // The item starts where the timeline ends so far: after a 1 s tween, a 1.5 s interval starts
    // at 1 and moves the end to 2.5.
    item.start = slot->duration;
    item.duration = std::max(0.0f, seconds);
    slot->duration += item.duration;
    slot->items.push_back(std::move(item));
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    if (!_system) return *this;
    TweenSystem::SequenceSlot* slot = _system->Find(*this);
    if (!CanAppend(slot, slot && slot->state == TweenSystem::State::Waiting)) return *this;
    TweenSystem::SequenceItem item;
    item.kind = TweenSystem::ItemKind::Callback;
    // A callback adds nothing to the duration, so the item appended next has the same start time
    // and can begin in the same step.
    item.start = slot->duration;
    item.callback = std::move(callback);
    slot->items.push_back(std::move(item));
    return *this;
}

Sequence& Sequence::OnComplete(TweenCallback callback) {
    if (_system)
        if (TweenSystem::SequenceSlot* slot = _system->Find(*this)) slot->onComplete = std::move(callback);
    return *this;
}

Sequence& Sequence::SetLink(const Object& owner) {
    if (_system)
        if (TweenSystem::SequenceSlot* slot = _system->Find(*this)) {
            slot->linked = true;
            // Keeps the id, not a reference, so the owner may be destroyed first; each step checks
            // whether the id is still alive. A second call replaces the first link.
            slot->link = owner.Id();
        }
    return *this;
}

Sequence& Sequence::Play() {
    // Once Running, a new start time would shift the timeline under items already played.
    if (_system)
        if (TweenSystem::SequenceSlot* slot = _system->Find(*this))
            if (slot->state == TweenSystem::State::Waiting) slot->startTime = _system->_runtime.Time();
    return *this;
}

void Sequence::Kill() {
    if (!_system) return;
    TweenSystem::SequenceSlot* slot = _system->Find(*this);
    // Only marks the slot. The sweep at the end of a tween step frees it, so a callback may kill
    // the sequence it belongs to.
    if (slot && slot->state != TweenSystem::State::Free) slot->state = TweenSystem::State::Dead;
}

bool Sequence::IsActive() const {
    if (!_system) return false;
    const TweenSystem::SequenceSlot* slot = _system->Find(*this);
    return slot && (slot->state == TweenSystem::State::Waiting || slot->state == TweenSystem::State::Running);
}

float Sequence::Duration() const {
    if (!_system) return 0.0f;
    const TweenSystem::SequenceSlot* slot = _system->Find(*this);
    return slot ? float(slot->duration) : 0.0f;
}

}  // namespace Engine
