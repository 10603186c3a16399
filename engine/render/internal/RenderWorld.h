#pragma once
// RenderWorld: everything there is to draw this frame: the enabled mesh renderers and particle
// effects of active objects (they register while enabled), and the particles' simulation, stepped
// in FrameStep::LateUpdate so the render step sees where they are in this frame. Only effects with
// particles alive are stepped: idle ones cost nothing.

#include <vector>

#include "engine/core/System.h"

namespace Engine {

class MeshRenderer;
class ParticleEffect;
class Runtime;

class RenderWorld final : public System {
public:
    explicit RenderWorld(Runtime& runtime);
    void Step(FrameStep step) override;

    // In the order they were enabled.
    const std::vector<MeshRenderer*>& Renderers() const;
    const std::vector<ParticleEffect*>& Effects() const;
    // Particles alive over every effect.
    int ParticleCount() const;

    void Register(MeshRenderer& renderer);
    void Unregister(MeshRenderer& renderer);
    void Register(ParticleEffect& effect);
    void Unregister(ParticleEffect& effect);
    // The effect has particles to step (it played): stepped until they are gone.
    void Wake(ParticleEffect& effect);

private:
    // Off the list of effects to step, in constant time.
    void Sleep(ParticleEffect& effect);
    // Items in the order they joined; each knows its slot, so leaving is constant time (unloading
    // thousands stays linear). The holes it leaves are closed when the list is next read.
    template <class T>
    struct SlotList {
        mutable std::vector<T*> items;
        mutable bool hasHoles = false;
        void Add(T& item);
        void Remove(T& item);
        const std::vector<T*>& Read() const;
    };

    Runtime& _runtime;
    SlotList<MeshRenderer> _renderers;
    SlotList<ParticleEffect> _effects;
    std::vector<ParticleEffect*> _awake;  // registered effects that may have particles alive
};

}  // namespace Engine
