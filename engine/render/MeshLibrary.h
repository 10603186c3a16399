#pragma once
// MeshLibrary: the generated low-poly geometry every mesh renderer draws with. Each distinct shape
// is built once, on first use, as a triangle list with flat normals (one normal per face), and
// keeps its id for the library's life; back ends upload ids they have not seen yet.
//
// A Mesh maps to a unit shape plus a scale: boxes, planes, spheres and cylinders are one unit mesh
// each, stretched by the object's matrix; capsules, rounded boxes and tori depend on their
// proportions, so each proportion (rounded to 1/100) is a mesh of its own, scaled uniformly.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace Engine {

using MeshId = uint16_t;

// One vertex of a generated mesh: position and flat face normal, in the unit shape's space.
struct MeshVertex {
    Vector3 position;
    Vector3 normal;
};

// The triangle list of one unit shape (three vertices per triangle, counter-clockwise outside).
struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    float boundingRadius = 0;  // of the sphere around the origin that holds every vertex
    int TriangleCount() const { return int(vertices.size() / 3); }
};

class MeshLibrary {
public:
    MeshLibrary();

    // The unit mesh for this shape and the scale that stretches it to the shape's size (applied
    // before the object's own matrix). Builds the geometry the first time a proportion is seen.
    MeshId Find(const Mesh& mesh, Vector3& scale);
    // The unit cube (side 1) that particles draw with.
    MeshId Cube() const { return _cube; }

    int Count() const { return int(_meshes.size()); }
    const MeshGeometry& Geometry(MeshId id) const { return _meshes[id].geometry; }

    // Builds a shape's triangle list directly (for tools and tests).
    static MeshGeometry Build(const Mesh& mesh);

private:
    struct Key {
        MeshShape shape;
        int a, b, c, d;  // proportions in hundredths; zero where the unit shape needs none
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        MeshGeometry geometry;
    };
    MeshId FindOrBuild(const Key& key);

    std::vector<Entry> _meshes;
    MeshId _cube = 0;
};

}  // namespace Engine
