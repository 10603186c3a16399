#include "engine/render/RenderSystem.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderWorld.h"

namespace Engine {

RenderSystem::RenderSystem(Runtime& runtime) : _runtime(runtime) { runtime.AddStep(FrameStep::Render, this); }

const DrawList& RenderSystem::BuildDrawList() {
    _drawList.Build(_runtime.GetSystem<RenderWorld>(), _meshes);
    return _drawList;
}

void RenderSystem::Step(FrameStep) {
    if (_backend) _backend->Render(_runtime);
}

}  // namespace Engine
