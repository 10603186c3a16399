/*
 * Build is the entry point: it sets the culling planes, gathers renderers and then particles into
 * _items through Visible and Add, sorts them by key, and copies them into _instances while cutting
 * the run into _batches. Visible reads the planes left by Build, so they must be set before
 * anything is gathered. Batches refer to instances by index, and both hold until the next Clear or
 * Build.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "RenderWorld.h"

namespace Engine {

namespace {
// Particles shrink away over the last part of their life instead of vanishing at once.
constexpr float PARTICLE_FADE_FRACTION = 0.3f;
// Turns per second of a tumbling particle cube, in radians.
constexpr float PARTICLE_SPIN = 5.0f;
}  // namespace

void DrawList::Clear() {
    _worldMatrices.Clear();
    _items.clear();
    _instances.clear();
    _batches.clear();
}

void DrawList::Add(MeshId mesh, RenderMaterial material, const Matrix4& model, const Color& color) {
    // The mesh id fills the low 16 bits and the material the bits above, so sorting by key puts
    // material first. Transparent mesh 3 gets 0x10003, above the largest opaque key, 0xffff.
    const uint32_t key = (uint32_t(material) << 16) | mesh;
    _items.push_back({key, uint32_t(_items.size()), {model, color}});
}

bool DrawList::Visible(const MeshLibrary& meshes, MeshId mesh, const Matrix4& model) const {
    if (!_culling) return true;
    // The bounding radius belongs to the unscaled mesh, so the longest column of the matrix
    // stretches it. A unit cube (radius about 0.87) scaled by 1, 3, 1 is tested with about 2.6.
    const float stretch = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                                    glm::length(Vector3(model[2]))});
    const glm::vec4 centre(Vector3(model[3]), 1);
    const float radius = meshes.Geometry(mesh).boundingRadius * stretch;
    for (const glm::vec4& plane : _planes) {
        // A sphere that just touches a plane is kept.
        if (glm::dot(plane, centre) < -radius) return false;
    }
    return true;
}

void DrawList::Build(const RenderWorld& world, MeshLibrary& meshes, const Matrix4* viewProjection) {
    Clear();
    _culling = viewProjection != nullptr;
    if (_culling) {
        // The clip-space planes -w <= x, y, z <= w taken back to world space, normalised so the
        // distance to a sphere's centre compares with its radius.
        const glm::mat4 m = glm::transpose(*viewProjection);
        // After the transpose m[i] is row i of the matrix, so clip x is dot(m[0], p) and -w <= x
        // becomes dot(m[3] + m[0], p) >= 0.
        const glm::vec4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
        for (int i = 0; i < 6; ++i) {
            const float length = glm::length(Vector3(planes[i]));
            _planes[i] = length > 0 ? planes[i] / length : glm::vec4(0, 0, 0, 1);
        }
    }
    for (const MeshRenderer* renderer : world.Renderers()) {
        const Color& color = renderer->GetColor();
        if (color.a <= 0 || !renderer->GetGameObject().ActiveInHierarchy()) continue;
        Vector3 scale;
        const MeshId mesh = meshes.Find(renderer->GetMesh(), scale);
        // The unit mesh's scale goes on the right, so it acts before the object's own matrix; a
        // draw transform goes on the left and acts last, in world space.
        Matrix4 model = glm::scale(_worldMatrices.Of(renderer->GetTransform()), scale);
        if (renderer->HasDrawTransform()) model = renderer->DrawTransform() * model;
        if (!Visible(meshes, mesh, model)) continue;
        Add(mesh, color.a < 1 ? RenderMaterial::Transparent : RenderMaterial::Opaque, model, color);
    }
    for (const ParticleEffect* effect : world.Effects()) {
        const std::vector<Particle>& particles = effect->Particles();
        for (size_t i = 0; i < particles.size(); ++i) {
            const Particle& p = particles[i];
            // With a lifetime of 2 the shrinking takes the last 0.6: at age 1.7 the ratio is 0.3 /
            // 0.6, half size. Earlier ratios exceed 1 and are clamped, and a lifetime of zero
            // means full size.
            const float left = p.lifetime > 0 ? (p.lifetime - p.age) / (p.lifetime * PARTICLE_FADE_FRACTION) : 1.0f;
            const float size = p.size * std::clamp(left, 0.0f, 1.0f);
            if (size <= 0 || p.color.a <= 0) continue;
            // Each particle tumbles about its own axis, taken from where it was born.
            const float seed = float(p.birthTime) * 7.31f + float(i) * 1.618f;
            // The fixed z of 0.5 keeps the vector from having zero length, whatever the sines
            // give.
            const Vector3 axis = Math::Normalized(Vector3(std::sin(seed * 3.1f), std::cos(seed * 1.7f), 0.5f));
            Matrix4 model = glm::translate(Matrix4(1), p.position);
            model = glm::rotate(model, p.age * PARTICLE_SPIN + seed, axis);
            model = glm::scale(model, Vector3(size));
            if (!Visible(meshes, meshes.Cube(), model)) continue;
            Add(meshes.Cube(), p.color.a < 1 ? RenderMaterial::Transparent : RenderMaterial::Opaque, model, p.color);
        }
    }
    // Insertion order breaks ties, so a frame's list does not depend on the sort's whims.
    std::sort(_items.begin(), _items.end(),
              [](const Item& a, const Item& b) { return a.key != b.key ? a.key < b.key : a.order < b.order; });
    for (const Item& item : _items) {
        const MeshId mesh = MeshId(item.key & 0xffff);
        const RenderMaterial material = RenderMaterial(item.key >> 16);
        // Equal keys are adjacent after the sort, so each mesh and material pair gets a single
        // batch. Opaque meshes 0, 0, 2 and then transparent 0 give batches starting at 0, 2 and 3,
        // with counts 2, 1 and 1.
        if (_batches.empty() || _batches.back().mesh != mesh || _batches.back().material != material) {
            _batches.push_back({mesh, material, int(_instances.size()), 0});
        }
        _instances.push_back(item.instance);
        ++_batches.back().count;
    }
}

// Needs the library that Build used, as mesh ids are indices into it.
int DrawList::TriangleCount(const MeshLibrary& meshes) const {
    int triangles = 0;
    for (const DrawBatch& batch : _batches) triangles += meshes.Geometry(batch.mesh).TriangleCount() * batch.count;
    return triangles;
}

}  // namespace Engine
