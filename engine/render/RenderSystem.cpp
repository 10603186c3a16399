/*
 * Connects the frame loop to the back end: Step calls the back end's Render, which in turn calls
 * BuildDrawList here to get the frame's batches.
 */
#include "engine/render/RenderSystem.h"

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderBackend.h"
#include "RenderWorld.h"

namespace Engine {

RenderSystem::RenderSystem(Runtime& runtime) : _runtime(runtime) { runtime.AddStep(FrameStep::Render, this); }

const DrawList& RenderSystem::BuildDrawList() {
    const Camera* camera = _runtime.GetSystem<CameraRegistry>().Main();
    const Vector2 screen = _runtime.GetSystem<ScreenSystem>().Size();
    if (camera && screen.x >= 1 && screen.y >= 1) {
        // The view matrix applies first, then the projection. The pointer to this local is passed
        // for the Build call on the next line.
        const Matrix4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
        _drawList.Build(_runtime.GetSystem<RenderWorld>(), _meshes, &viewProjection);
    } else {
        _drawList.Build(_runtime.GetSystem<RenderWorld>(), _meshes);
    }
    return _drawList;
}

void RenderSystem::Step(FrameStep) {
    if (_backend) _backend->Render(_runtime);
}

}  // namespace Engine
