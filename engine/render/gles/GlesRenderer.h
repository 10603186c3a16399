#pragma once
// engine_render_gles: the OpenGL ES 3.0 back end (WebGL2 in the browser, the same code).
//
// GlesRenderer draws the frame into the framebuffer bound when Render is called, at the screen size
// of the input system: the draw list's opaque batches, the sky gradient (by the view ray's height
// above the horizon) where they leave the screen uncovered, the transparent batches blended
// without depth writes, then the UI pass on top. Meshes are lit by one directional light from
// above and in front of the scene plus a sky/ground ambient term, flat shaded, and fade into the
// horizon colour with distance. Each batch is one instanced draw call (per-instance model matrix
// and colour); with instancing off every instance is its own call, with the same picture. Back
// faces are culled: mirrored (negative) scales do not draw correctly. The instance buffer is
// reused and only grows: steady state allocates nothing. The framebuffer needs a depth buffer.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/gles/UiPass.h"

namespace Engine {

class Runtime;

// The look of the 3D picture; colours are display RGB 0..1.
struct SceneLook {
    Color skyTop{0.36f, 0.62f, 0.93f, 1};      // sky at the top of the screen
    Color skyHorizon{0.82f, 0.90f, 0.98f, 1};  // sky at the horizon and below, and the fog
    float skyTopElevation = 25;                 // degrees above the horizon where the sky is skyTop
    Vector3 lightDirection{-0.35f, -0.85f, 0.40f};  // the way the light travels (world), from above-front
    Color lightColor{1.0f, 0.97f, 0.90f, 1};
    Color ambientSky{0.55f, 0.60f, 0.68f, 1};     // ambient on faces looking up
    Color ambientGround{0.32f, 0.30f, 0.28f, 1};  // ambient on faces looking down
    float fogStart = 30;  // world units from the camera where fog begins
    float fogEnd = 140;   // where everything is the horizon colour
};

class GlesRenderer final : public IRenderBackend {
public:
    explicit GlesRenderer(Runtime& runtime);
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // Compiles the shaders ("#version 300 es") and makes the buffers and the UI pass; needs a
    // current GLES 3.0 context. False, with the reason, when something cannot be built.
    bool Initialize(std::string& error);
    // Forgets every GL object without deleting it (the context is gone: a lost WebGL context).
    // Initialize again on the restored context; meshes upload again as they are drawn.
    void Release();
    // Deletes the GL objects; the context must be current.
    void Shutdown();
    bool IsInitialized() const { return _program != 0; }

    // One instanced call per batch (default on); off: one call per instance, for comparison.
    void SetInstancing(bool enabled) { _instancing = enabled; }
    bool Instancing() const { return _instancing; }
    // Draws the UI pass after the 3D picture (default on).
    void SetUiEnabled(bool enabled) { _uiEnabled = enabled; }
    SceneLook& Look() { return _look; }

    void Render(Runtime& runtime) override;
    const RenderStats& Stats() const override { return _stats; }

    // The frame just drawn, read from the bound framebuffer: RGBA8, top row first. False when
    // nothing has been drawn yet.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

private:
    struct GpuMesh {
        uint32_t buffer = 0;
        int vertexCount = 0;
    };
    void UploadNewMeshes();
    void DrawSky(const Matrix4& viewProjection);
    void DrawBatches(int materialPass);

    Runtime& _runtime;
    UiPass _ui;
    SceneLook _look;
    RenderStats _stats;
    bool _instancing = true;
    bool _uiEnabled = true;
    int _width = 0;
    int _height = 0;

    uint32_t _program = 0;
    uint32_t _skyProgram = 0;
    uint32_t _vertexArray = 0;
    uint32_t _instanceBuffer = 0;
    size_t _instanceCapacity = 0;  // instances the GL buffer holds
    std::vector<GpuMesh> _meshes;
    // Uniform locations of the mesh program.
    int _viewProjection = -1, _view = -1, _lightDir = -1, _lightColor = -1, _ambientSky = -1,
        _ambientGround = -1, _fogColor = -1, _fogRange = -1;
    int _skyTop = -1, _skyHorizon = -1, _skyInverseViewProjection = -1, _skyTopElevation = -1;
};

}  // namespace Engine
