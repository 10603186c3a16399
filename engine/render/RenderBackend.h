#pragma once
// IRenderBackend: what draws a frame (the GLES back end, or the null one that only counts). The
// render system calls Render once per frame in FrameStep::Render; the back end builds the frame's
// draw list through the render system and draws it into whatever target it was given.

namespace Engine {

class Runtime;

// What the last rendered frame cost.
struct RenderStats {
    int drawCalls = 0;            // draw calls issued: the sky, the meshes, the UI (null back end: those it would issue)
    int instances = 0;            // mesh instances and particles drawn
    int triangles = 0;            // triangles submitted, 3D and UI
    float cpuMilliseconds = 0;    // the back end's own CPU time for the frame, draw list included
};

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    // Draws (or counts) one frame of the runtime's scene, seen through the main camera.
    virtual void Render(Runtime& runtime) = 0;
    // Figures of the last Render call.
    virtual const RenderStats& Stats() const = 0;
};

}  // namespace Engine
