#pragma once
// Geometry: the shapes colliders become in world space, and the exact tests on them that the
// physics world needs: bounds, overlap, the push that separates two shapes, and ray hits.
//
// Two kinds cover every collider: an oriented box, and a capsule (a segment swept by a radius; a
// sphere is a capsule whose segment is a point). 2D boxes are oriented boxes in the plane z = 0.
// "Overlap" is strict: shapes that only touch do not overlap.

#include <cstdint>

#include "engine/core/Math.h"

namespace Engine::Geometry {

// Axis-aligned bounds, min <= max on every axis.
struct Aabb {
    Vector3 min{0};
    Vector3 max{0};
    bool Overlaps(const Aabb& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
               min.z <= other.max.z && other.min.z <= max.z;
    }
};

// An oriented box: centre, three unit axes (where the box's local X, Y, Z point) and the half
// extents along them.
struct Obb {
    Vector3 center{0};
    Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 half{0.5f};
};

// The points within radius of the segment from a to b.
struct Capsule {
    Vector3 a{0};
    Vector3 b{0};
    float radius = 0.5f;
};

enum class ShapeKind : uint8_t { Box, Capsule };

struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    Obb box;          // when kind is Box
    Capsule capsule;  // when kind is Capsule
};

WorldShape MakeBox(const Obb& box);
WorldShape MakeCapsule(const Capsule& capsule);

Aabb BoundsOf(const WorldShape& shape);
// Moves the shape by offset (after a push).
void Translate(WorldShape& shape, const Vector3& offset);

// True when the shapes share interior points. Box-box is exact (separating axes).
bool Overlap(const WorldShape& a, const WorldShape& b);

// The shortest move of a that ends its overlap with b (along the smallest separating axis); false
// when they do not overlap.
bool Penetration(const WorldShape& a, const WorldShape& b, Vector3& push);

// The nearest point where the ray (unit direction) enters the shape, within maxDistance. A ray
// that starts inside the shape hits at distance 0 with the normal facing back along the ray.
bool Raycast(const WorldShape& shape, const Ray& ray, float maxDistance, float& distance, Vector3& normal);

// The points of two segments closest to each other (s on p0-p1, t on q0-q1, both 0..1).
void ClosestPointsOfSegments(const Vector3& p0, const Vector3& p1, const Vector3& q0, const Vector3& q1, float& s,
                             float& t);
// The point of the box nearest to point (point itself when inside).
Vector3 ClosestPointOnBox(const Obb& box, const Vector3& point);

}  // namespace Engine::Geometry
