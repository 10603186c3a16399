#pragma once
// RenderSystem: hands each frame to the render back end in FrameStep::Render, and owns what the
// back ends share: the generated meshes and the frame's draw list. Without a back end (the
// default) nothing is drawn and nothing is built.

#include "engine/core/System.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshLibrary.h"

namespace Engine {

class IRenderBackend;
class Runtime;

class RenderSystem final : public System {
public:
    explicit RenderSystem(Runtime& runtime);

    // The back end that draws each frame; not owned, it must outlive its use (nullptr: none).
    void SetBackend(IRenderBackend* backend) { _backend = backend; }
    IRenderBackend* Backend() const { return _backend; }

    // Rebuilds the draw list from the render world as it is now, culled to the main camera's view
    // (everything when there is no camera or no screen size), and returns it. Back ends call this
    // from Render; tests may call it directly.
    const DrawList& BuildDrawList();
    // The list as last built.
    const DrawList& CurrentDrawList() const { return _drawList; }
    MeshLibrary& Meshes() { return _meshes; }
    const MeshLibrary& Meshes() const { return _meshes; }

    void Step(FrameStep step) override;

private:
    Runtime& _runtime;
    IRenderBackend* _backend = nullptr;
    MeshLibrary _meshes;
    DrawList _drawList;
};

}  // namespace Engine
