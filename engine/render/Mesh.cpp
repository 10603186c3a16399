/*
 * Registers the fields of Mesh and the names of its shapes with the type registry, and works out
 * the half size of each shape's local box.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"

namespace Engine {

// cornerRadius can do without a lower bound here because BuildRoundedBox clamps it between zero
// and half the shortest side.
void Mesh::Describe(TypeBuilder<Mesh>& type) {
    type.Field("shape", &Mesh::shape)
        .NonNegativeField("size", &Mesh::size)
        .NonNegativeField("radius", &Mesh::radius)
        .NonNegativeField("height", &Mesh::height)
        .Field("cornerRadius", &Mesh::cornerRadius)
        .Field("tubeRadius", &Mesh::tubeRadius);
}

Vector3 Mesh::Extents() const {
    switch (shape) {
        case MeshShape::Box:
        case MeshShape::RoundedBox: return size * 0.5f;
        case MeshShape::Sphere: return Vector3(radius);
        // A capsule lower than its own diameter counts as a sphere, as in BuildCapsule: radius 0.5
        // and height 0.6 give 0.5, not 0.3.
        case MeshShape::Capsule: return {radius, std::max(height * 0.5f, radius), radius};
        case MeshShape::Cylinder: return {radius, height * 0.5f, radius};
        case MeshShape::Torus: return {radius + tubeRadius, tubeRadius, radius + tubeRadius};
        case MeshShape::Plane: return {size.x * 0.5f, 0.0f, size.z * 0.5f};
    }
    // Reached only when shape holds a value outside the enum, which is then measured as a box.
    return size * 0.5f;
}

}  // namespace Engine

// A shape added to MeshShape needs its name here too.
TAPEWISE_REGISTER_ENUM(Engine::MeshShape, {{"Box", Engine::MeshShape::Box},
                                           {"RoundedBox", Engine::MeshShape::RoundedBox},
                                           {"Sphere", Engine::MeshShape::Sphere},
                                           {"Capsule", Engine::MeshShape::Capsule},
                                           {"Cylinder", Engine::MeshShape::Cylinder},
                                           {"Torus", Engine::MeshShape::Torus},
                                           {"Plane", Engine::MeshShape::Plane}});
TAPEWISE_REGISTER_RECORD(Engine::Mesh);
