#include "engine/render/RenderWorld.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"

namespace Engine {

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
template <class T>
void RemoveFrom(std::vector<T*>& list, T& item) {
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}
}  // namespace

RenderWorld::RenderWorld(Runtime& runtime) : _runtime(runtime) { runtime.AddStep(FrameStep::LateUpdate, this); }

void RenderWorld::Step(FrameStep) {
    const double now = _runtime.Time();
    for (ParticleEffect* effect : _effects) effect->Simulate(now);
}

int RenderWorld::ParticleCount() const {
    int count = 0;
    for (const ParticleEffect* effect : _effects) count += int(effect->Particles().size());
    return count;
}

void RenderWorld::Register(MeshRenderer& renderer) { AddOnce(_renderers, renderer); }
void RenderWorld::Unregister(MeshRenderer& renderer) { RemoveFrom(_renderers, renderer); }
void RenderWorld::Register(ParticleEffect& effect) { AddOnce(_effects, effect); }
void RenderWorld::Unregister(ParticleEffect& effect) { RemoveFrom(_effects, effect); }

}  // namespace Engine
