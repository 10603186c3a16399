#pragma once
// RenderWorld: everything there is to draw this frame: the enabled mesh renderers and particle
// effects of active objects (they register while enabled), and the particles' simulation, stepped
// in FrameStep::LateUpdate so the render step sees where they are in this frame.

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
    const std::vector<MeshRenderer*>& Renderers() const { return _renderers; }
    const std::vector<ParticleEffect*>& Effects() const { return _effects; }
    // Particles alive over every effect.
    int ParticleCount() const;

    void Register(MeshRenderer& renderer);
    void Unregister(MeshRenderer& renderer);
    void Register(ParticleEffect& effect);
    void Unregister(ParticleEffect& effect);

private:
    Runtime& _runtime;
    std::vector<MeshRenderer*> _renderers;
    std::vector<ParticleEffect*> _effects;
};

}  // namespace Engine
