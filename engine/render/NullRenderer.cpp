/*
 * Counts what a frame would cost without issuing any graphics calls. The time covers building the
 * draw list, and a screen under one pixel leaves the other figures at zero.
 */
#include "engine/render/NullRenderer.h"

#include <chrono>

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

void NullRenderer::Render(Runtime& runtime) {
    const auto start = std::chrono::steady_clock::now();
    RenderSystem& system = runtime.GetSystem<RenderSystem>();
    const DrawList& list = system.BuildDrawList();
    _stats = {};
    const Vector2 screen = runtime.GetSystem<ScreenSystem>().Size();
    if (screen.x >= 1 && screen.y >= 1) {
        // As the GLES back end: the sky, one triangle; the meshes only when a camera sees them.
        _stats.drawCalls = 1;
        _stats.triangles = 1;
        _stats.instances = int(list.Instances().size());
        if (runtime.GetSystem<CameraRegistry>().Main()) {
            // Five instances in two batches make 1 + 2 = 3 calls with instancing and 1 + 5 = 6
            // without.
            _stats.drawCalls += _instancing ? int(list.Batches().size()) : _stats.instances;
            _stats.triangles += list.TriangleCount(system.Meshes());
        }
    }
    _stats.cpuMilliseconds =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace Engine
