/*
 * Lists the enabled renderers and effects and steps the effects that have live particles. The
 * drawing lists keep their order: Remove leaves a null hole and the next Read closes the holes.
 * The awake list has no order to keep, so Sleep fills a gap with the last entry at once. Each
 * component stores its own slots, -1 meaning not listed, so adding and removing need no search.
 */
#include "RenderWorld.h"

#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"

namespace Engine {

template <class T>
void RenderWorld::SlotList<T>::Add(T& item) {
    if (item._worldSlot >= 0) return;
    item._worldSlot = int(items.size());
    items.push_back(&item);
}

template <class T>
void RenderWorld::SlotList<T>::Remove(T& item) {
    if (item._worldSlot < 0) return;
    items[size_t(item._worldSlot)] = nullptr;
    item._worldSlot = -1;
    hasHoles = true;
}

// Removing B from A, B, C leaves A, null, C; reading then gives A, C and moves C's slot from 2 to
// 1. Slots must be rewritten here, or a later Remove would clear the wrong entry.
template <class T>
const std::vector<T*>& RenderWorld::SlotList<T>::Read() const {
    if (hasHoles) {
        size_t kept = 0;
        for (T* item : items) {
            if (!item) continue;
            item->_worldSlot = int(kept);
            items[kept++] = item;
        }
        items.resize(kept);
        hasHoles = false;
    }
    return items;
}

RenderWorld::RenderWorld(Runtime& runtime) : _runtime(runtime) { runtime.AddStep(FrameStep::LateUpdate, this); }

void RenderWorld::Step(FrameStep) {
    const double now = _runtime.Time();
    // Each effect steps on its own, so the order of the list does not matter.
    for (size_t i = 0; i < _awake.size();) {
        ParticleEffect& effect = *_awake[i];
        effect.Simulate(now);
        if (effect.IsPlaying()) ++i;
        else Sleep(effect);
    }
}

int RenderWorld::ParticleCount() const {
    int count = 0;
    for (const ParticleEffect* effect : Effects()) count += int(effect->Particles().size());
    return count;
}

const std::vector<MeshRenderer*>& RenderWorld::Renderers() const { return _renderers.Read(); }
const std::vector<ParticleEffect*>& RenderWorld::Effects() const { return _effects.Read(); }

void RenderWorld::Register(MeshRenderer& renderer) { _renderers.Add(renderer); }
void RenderWorld::Unregister(MeshRenderer& renderer) { _renderers.Remove(renderer); }
void RenderWorld::Register(ParticleEffect& effect) { _effects.Add(effect); }
void RenderWorld::Unregister(ParticleEffect& effect) {
    _effects.Remove(effect);
    Sleep(effect);
}

void RenderWorld::Wake(ParticleEffect& effect) {
    if (effect._awakeSlot >= 0) return;
    effect._awakeSlot = int(_awake.size());
    _awake.push_back(&effect);
}

// When the effect is itself the last entry, the swap writes its slot back, so -1 must be set at
// the end.
void RenderWorld::Sleep(ParticleEffect& effect) {
    if (effect._awakeSlot < 0) return;
    ParticleEffect* last = _awake.back();
    _awake[size_t(effect._awakeSlot)] = last;
    last->_awakeSlot = effect._awakeSlot;
    _awake.pop_back();
    effect._awakeSlot = -1;
}

}  // namespace Engine
