#pragma once
// DrawList: one frame's worth of things to draw, grouped so that a back end can draw each group
// with one instanced call. Every visible mesh renderer and particle becomes an instance (model
// matrix and colour); instances of the same mesh and material sit next to each other and form a
// batch. Opaque batches come first, then transparent ones (colour alpha < 1: the blob shadows),
// which draw blended without writing depth. Colours travel per instance, so the material is the
// way a batch is drawn, not its colour. Built on the CPU alone: the null and the GLES back ends
// share it, and headless tests assert on it. Its buffers keep their capacity between frames.
// Things wholly outside the camera's view are left out.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/WorldMatrices.h"

namespace Engine {

class RenderWorld;

enum class RenderMaterial : uint8_t {
    Opaque,       // lit, depth tested and written
    Transparent,  // lit, blended over what is drawn, depth tested, not written
};

// What one instance draws with: world matrix (unit mesh to world) and colour.
struct DrawInstance {
    Matrix4 model;
    Color color;
};

// Instances [first, first + count) of the list, all of one mesh and material.
struct DrawBatch {
    MeshId mesh = 0;
    RenderMaterial material = RenderMaterial::Opaque;
    int first = 0;
    int count = 0;
};

class DrawList {
public:
    // Collects the world's enabled renderers and live particles; with a view-projection matrix
    // (world to clip space), only those whose bounding sphere touches the view. Steady state
    // allocates nothing.
    void Build(const RenderWorld& world, MeshLibrary& meshes, const Matrix4* viewProjection = nullptr);
    void Clear();

    const std::vector<DrawInstance>& Instances() const { return _instances; }
    const std::vector<DrawBatch>& Batches() const { return _batches; }
    // Triangles over every instance.
    int TriangleCount(const MeshLibrary& meshes) const;

private:
    struct Item {
        uint32_t key;    // material, then mesh: the batch order
        uint32_t order;  // the order collected, for a stable result
        DrawInstance instance;
    };
    void Add(MeshId mesh, RenderMaterial material, const Matrix4& model, const Color& color);
    // False when the mesh under model lies wholly outside the view planes.
    bool Visible(const MeshLibrary& meshes, MeshId mesh, const Matrix4& model) const;

    glm::vec4 _planes[6] = {};  // the view's planes, inside where dot(plane, point) >= 0
    bool _culling = false;

    std::vector<Item> _items;
    std::vector<DrawInstance> _instances;
    std::vector<DrawBatch> _batches;
    WorldMatrices _worldMatrices;
};

}  // namespace Engine
