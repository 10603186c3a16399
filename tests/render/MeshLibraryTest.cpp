/*
 * Checks mesh building and mesh sharing on plain vertex data. The first test hands each shape to
 * the static Build and walks the returned vertices three at a time, since a triangle is three
 * vertices in a row with no index list. The second asks a library's Find for an id and a scale,
 * then ties the two routes together: the shared mesh multiplied by that scale must match the mesh
 * Build makes at full size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/MeshLibrary.h"

namespace Engine {
namespace {

Mesh Make(MeshShape shape, Vector3 size, float radius, float height, float corner, float tube) {
    Mesh mesh;
    mesh.shape = shape;
    mesh.size = size;
    mesh.radius = radius;
    mesh.height = height;
    mesh.cornerRadius = corner;
    mesh.tubeRadius = tube;
    return mesh;
}

// Every shape fills the box its Extents() promise, faces outward with unit normals, and stays low-poly.
TEST(MeshLibraryTest, EveryShapeFillsItsExtentsWithOutwardUnitNormals) {
    struct Case {
        const char* name;
        Mesh mesh;
        // Turns on the centroid check below. It is off for the torus, whose inner wall faces the
        // centre, and for the plane, which passes through the centre and would give a dot product
        // of zero.
        bool convex;
    };
    const Case cases[] = {
        {"box", Make(MeshShape::Box, {1, 2, 3}, 0, 0, 0, 0), true},
        {"plane", Make(MeshShape::Plane, {4, 1, 2}, 0, 0, 0, 0), false},
        {"sphere", Make(MeshShape::Sphere, {}, 0.7f, 0, 0, 0), true},
        {"capsule", Make(MeshShape::Capsule, {}, 0.1f, 0.85f, 0, 0), true},
        {"short capsule", Make(MeshShape::Capsule, {}, 0.5f, 0.6f, 0, 0), true},
        {"cylinder", Make(MeshShape::Cylinder, {}, 0.45f, 0.02f, 0, 0), true},
        {"rounded box", Make(MeshShape::RoundedBox, {0.52f, 0.6f, 0.32f}, 0, 0, 0.12f, 0), true},
        {"torus", Make(MeshShape::Torus, {}, 0.3f, 0, 0, 0.05f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshGeometry geometry = MeshLibrary::Build(c.mesh);
        ASSERT_GT(geometry.TriangleCount(), 0);
        EXPECT_LE(geometry.TriangleCount(), 400) << "low-poly";
        // Must stop the test on failure, because the loop reads v[1] and v[2] without checking the
        // end.
        ASSERT_EQ(geometry.vertices.size() % 3, 0u);
        // Starts inside out so that the first vertex replaces both bounds.
        Vector3 low(1e9f), high(-1e9f);
        for (size_t i = 0; i < geometry.vertices.size(); i += 3) {
            const MeshVertex* v = &geometry.vertices[i];
            EXPECT_NEAR(glm::length(v[0].normal), 1.0f, 1e-4f);
            EXPECT_TRUE(v[0].normal == v[1].normal && v[1].normal == v[2].normal) << "flat: one normal a face";
            const Vector3 centroid = (v[0].position + v[1].position + v[2].position) / 3.0f;
            // The winding alone decides this direction. A triangle with no area normalizes to NaN,
            // which fails the comparison below as well.
            const Vector3 faceNormal = glm::normalize(glm::cross(v[1].position - v[0].position, v[2].position - v[0].position));
            EXPECT_GT(glm::dot(faceNormal, v[0].normal), 0.999f) << "counter-clockwise seen from outside";
            if (c.convex) {
                EXPECT_GT(glm::dot(v[0].normal, centroid), 0) << "faces away from the centre";
            }
            for (int k = 0; k < 3; ++k) {
                low = glm::min(low, v[k].position);
                high = glm::max(high, v[k].position);
            }
        }
        const Vector3 extents = c.mesh.Extents();
        for (int axis = 0; axis < 3; ++axis) {
            // Round shapes are polygons inside their circle: allow the chord's shortfall.
            EXPECT_LE(high[axis], extents[axis] + 1e-4f) << "axis " << axis;
            // A ten-sided ring with a flat side across the axis still reaches cos 18° = 0.951 of
            // its radius and passes; an eight-sided one reaches 0.924 and does not.
            EXPECT_GE(high[axis], extents[axis] * 0.95f) << "axis " << axis;
            EXPECT_NEAR(low[axis], -high[axis], 0.05f * extents[axis] + 1e-4f) << "centred, axis " << axis;
        }
    }
}

TEST(MeshLibraryTest, SizesShareAUnitMeshAndProportionsGetTheirOwn) {
    MeshLibrary library;
    Vector3 scaleA, scaleB;
    const MeshId boxA = library.Find(Make(MeshShape::Box, {1, 2, 3}, 0, 0, 0, 0), scaleA);
    const MeshId boxB = library.Find(Make(MeshShape::Box, {5, 5, 5}, 0, 0, 0, 0), scaleB);
    EXPECT_EQ(boxA, boxB);
    EXPECT_EQ(boxA, library.Cube()) << "particles and boxes share the unit cube";
    EXPECT_EQ(scaleA, Vector3(1, 2, 3));

    const MeshId capsuleA = library.Find(Make(MeshShape::Capsule, {}, 0.1f, 0.8f, 0, 0), scaleA);
    const MeshId capsuleB = library.Find(Make(MeshShape::Capsule, {}, 0.2f, 1.6f, 0, 0), scaleB);
    const MeshId capsuleC = library.Find(Make(MeshShape::Capsule, {}, 0.1f, 0.5f, 0, 0), scaleB);
    // Height over radius is 8 for both (0.8 / 0.1 and 1.6 / 0.2), while the third capsule has 5
    // and needs a mesh of its own.
    EXPECT_EQ(capsuleA, capsuleB) << "the same proportions, twice the size";
    EXPECT_NE(capsuleA, capsuleC);
    // Still the scale of the first capsule, as the later calls wrote to scaleB.
    EXPECT_FLOAT_EQ(scaleA.x, 0.1f);

    const int count = library.Count();
    library.Find(Make(MeshShape::Capsule, {}, 0.1f, 0.8f, 0, 0), scaleA);
    EXPECT_EQ(library.Count(), count) << "nothing built twice";

    // The unit mesh scaled is the shape built at its size.
    const Mesh rounded = Make(MeshShape::RoundedBox, {0.44f, 0.22f, 0.28f}, 0, 0, 0.08f, 0);
    const MeshId id = library.Find(rounded, scaleA);
    const MeshGeometry direct = MeshLibrary::Build(rounded);
    const MeshGeometry& unit = library.Geometry(id);
    // The loop pairs vertices by index, so both builds must give the same count in the same order.
    ASSERT_EQ(unit.vertices.size(), direct.vertices.size());
    for (size_t i = 0; i < unit.vertices.size(); ++i)
        EXPECT_LT(glm::length(unit.vertices[i].position * scaleA - direct.vertices[i].position), 0.01f);
}

}  // namespace
}  // namespace Engine
