#pragma once
// engine_render: what the renderer draws, kept as scene data: mesh renderers, particle effects,
// and the render world that lists them and simulates the particles headless. Drawing them is the
// renderer back end's work; nothing here touches a graphics API.
//
// MeshRenderer: draws its object's transform with a primitive mesh in a flat material colour. It
// is drawn while it is enabled (SetEnabled, its own switch) and its object is active. A draw
// transform (world space, applied after the object's own) moves the drawing alone: a squash or a
// wobble that physics, cameras and game code never see.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace Engine {

class RenderWorld;

class MeshRenderer final : public Component {
public:
    static void Describe(TypeBuilder<MeshRenderer>& type);

    const Mesh& GetMesh() const { return _mesh; }
    void SetMesh(const Mesh& mesh) { _mesh = mesh; }
    // The material's colour (default light grey).
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    // Casts a shadow on the ground (default true).
    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }
    // World-space matrix the drawing is multiplied by (identity unless set).
    const Matrix4& DrawTransform() const { return _drawTransform; }
    bool HasDrawTransform() const { return _hasDrawTransform; }
    void SetDrawTransform(const Matrix4& transform) {
        _drawTransform = transform;
        _hasDrawTransform = true;
    }
    void ClearDrawTransform() {
        _drawTransform = Matrix4(1);
        _hasDrawTransform = false;
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    Mesh _mesh;
    Color _color{0.8f, 0.8f, 0.8f, 1.0f};
    bool _castShadows = true;
    bool _hasDrawTransform = false;
    Matrix4 _drawTransform{1};
    RenderWorld* _world = nullptr;
    int _worldSlot = -1;  // place in the render world's list
};

}  // namespace Engine
