/*
 * Answers overlap, push-out and ray questions for oriented boxes and capsules; a sphere is a
 * capsule with equal ends. Overlap and Penetration both go through ShapeShape, which picks the
 * routine for the pair, and a null push asks for yes or no only. A push moves the first shape out
 * of the second, and shapes that merely touch do not overlap. Box axes must be perpendicular unit
 * vectors and ray directions unit length, because the projections and the sphere test rely on it.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Engine::Geometry {

namespace {

// Below this a cross product of two box axes is taken as parallel edges (the face axes cover it).
constexpr float PARALLEL_EPSILON = 1e-6f;
// An edge axis must beat the best face axis by this factor: face pushes are steadier for resting boxes.
constexpr float EDGE_AXIS_BIAS = 1.05f;
// Each step keeps 0.618 of the interval, so 40 steps shrink it to about 4e-9, finer than a float
// resolves near 1.
constexpr int GOLDEN_SECTION_STEPS = 40;

// The dot products undo the box's rotation only because its axes are perpendicular unit vectors.
// ToWorld is the inverse.
Vector3 ToLocal(const Obb& box, const Vector3& point) {
    const Vector3 d = point - box.center;
    return {glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
}

Vector3 ToWorld(const Obb& box, const Vector3& local) {
    return box.center + box.axes[0] * local.x + box.axes[1] * local.y + box.axes[2] * local.z;
}

Vector3 ClampToHalf(const Vector3& p, const Vector3& half) {
    return glm::clamp(p, -half, half);
}

// Zero for a point inside the box, since clamping then leaves it where it is.
float DistanceSquaredToBoxLocal(const Vector3& local, const Vector3& half) {
    const Vector3 d = local - ClampToHalf(local, half);
    return glm::dot(d, d);
}

Vector3 ClosestPointOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    const Vector3 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    // A segment of no length has no direction; returning its end avoids a division by zero.
    if (length2 <= 0.0f) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f);
    return a + ab * t;
}

// Half the box's extent along a unit axis. An unrotated box with half extents (1, 2, 3) along
// (0.6, 0.8, 0) gives 0.6 + 1.6 = 2.2.
float ProjectedRadius(const Obb& box, const Vector3& axis) {
    return std::abs(glm::dot(box.axes[0], axis)) * box.half.x + std::abs(glm::dot(box.axes[1], axis)) * box.half.y +
           std::abs(glm::dot(box.axes[2], axis)) * box.half.z;
}

// Separating axes of two boxes: the 3 + 3 face normals and the 9 edge cross products. Returns false
// as soon as one separates them; otherwise, when push is given, the shortest move of a out of b.
bool BoxBox(const Obb& a, const Obb& b, Vector3* push) {
    const Vector3 t = b.center - a.center;
    float best = FLT_MAX;
    Vector3 bestPush(0);
    auto test = [&](Vector3 axis, bool edge) {
        const float length2 = glm::dot(axis, axis);
        // True means "not separated here", so a degenerate axis is passed over and the remaining
        // axes decide.
        if (length2 < PARALLEL_EPSILON) return true;
        axis /= std::sqrt(length2);
        const float distance = glm::dot(t, axis);
        // Two boxes reaching 1 each along the axis, with centres 1.5 apart, overlap by 0.5.
        const float depth = ProjectedRadius(a, axis) + ProjectedRadius(b, axis) - std::abs(distance);
        if (depth <= 0.0f) return false;
        // Against a face depth of 1, an edge depth of 0.97 loses (1.0185) and 0.9 wins (0.945).
        // The plain depth is stored, so a later edge axis has to beat an earlier one by the factor
        // too.
        if ((edge ? depth * EDGE_AXIS_BIAS : depth) < best) {
            best = depth;
            // The distance is measured from a to b, so a is pushed the opposite way.
            bestPush = (distance > 0.0f ? -axis : axis) * depth;
        }
        return true;
    };
    // Face axes go first so that the best face depth is known before an edge axis competes with
    // it.
    for (const Vector3& axis : a.axes)
        if (!test(axis, false)) return false;
    for (const Vector3& axis : b.axes)
        if (!test(axis, false)) return false;
    for (const Vector3& ea : a.axes)
        for (const Vector3& eb : b.axes)
            if (!test(glm::cross(ea, eb), true)) return false;
    if (push) *push = bestPush;
    return true;
}

// The parameter (0..1) of the segment point nearest to the box, by golden-section search: the
// distance from a segment point to a convex box is convex along the segment.
float NearestSegmentParameter(const Vector3& localA, const Vector3& localB, const Vector3& half) {
    // A sphere's core is a single point, so the search can be skipped.
    if (localA == localB) return 0.0f;
    auto f = [&](float s) { return DistanceSquaredToBoxLocal(localA + (localB - localA) * s, half); };
    constexpr float INV_PHI = 0.618034f;
    float lo = 0.0f, hi = 1.0f;
    float x1 = hi - INV_PHI * (hi - lo), x2 = lo + INV_PHI * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < GOLDEN_SECTION_STEPS; ++i) {
        // By convexity the minimum lies in [lo, x2] here. The golden ratio makes the old x1 land
        // on the new x2: from 0.382 and 0.618 the next pair is 0.236 and 0.382. So a step needs
        // just one new distance.
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - INV_PHI * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + INV_PHI * (hi - lo);
            f2 = f(x2);
        }
    }
    // The ends are candidates too: the search only closes in on them.
    float s = 0.5f * (lo + hi), fs = f(s);
    if (const float f0 = f(0.0f); f0 < fs) {
        s = 0.0f;
        fs = f0;
    }
    if (f(1.0f) < fs) s = 1.0f;
    return s;
}

bool CapsuleBox(const Capsule& c, const Obb& box, Vector3* push) {
    // In the box's own frame the box is axis-aligned, and clamping a point finds the nearest one
    // in it.
    const Vector3 la = ToLocal(box, c.a), lb = ToLocal(box, c.b);
    const float s = NearestSegmentParameter(la, lb, box.half);
    const Vector3 onSegment = la + (lb - la) * s;
    const Vector3 onBox = ClampToHalf(onSegment, box.half);
    const Vector3 d = onSegment - onBox;
    const float distance2 = glm::dot(d, d);
    if (distance2 >= c.radius * c.radius) return false;
    if (!push) return true;
    // Nearer than this the direction between the two points is too small to normalize.
    if (distance2 > 1e-12f) {
        // The core is outside the box: out along the line between the nearest points.
        const float distance = std::sqrt(distance2);
        // The push makes up what the radius lacks: radius 0.5 at distance 0.3 moves by 0.2. Being
        // a direction, it is turned back by the axes alone, without the box's centre.
        const Vector3 local = d / distance * (c.radius - distance);
        *push = box.axes[0] * local.x + box.axes[1] * local.y + box.axes[2] * local.z;
        return true;
    }
    // The core reaches into the box: the smallest of the six moves along the box's face axes.
    float best = FLT_MAX;
    for (int i = 0; i < 3; ++i) {
        // The span of the whole capsule along this axis, caps included, so that the move chosen
        // clears all of it.
        const float lo = std::min(la[i], lb[i]) - c.radius, hi = std::max(la[i], lb[i]) + c.radius;
        // With half extent 1 and a span of 0.25 to 0.75, moving up takes 0.75 and moving down
        // 1.75.
        const float up = box.half[i] - lo, down = hi + box.half[i];
        if (up < best) {
            best = up;
            *push = box.axes[i] * up;
        }
        if (down < best) {
            best = down;
            *push = box.axes[i] * -down;
        }
    }
    return true;
}

// Two capsules overlap when their core segments come nearer than the sum of the radii, which
// reduces the test to one closest-points query.
bool CapsuleCapsule(const Capsule& p, const Capsule& q, Vector3* push) {
    float s, t;
    ClosestPointsOfSegments(p.a, p.b, q.a, q.b, s, t);
    const Vector3 cp = p.a + (p.b - p.a) * s, cq = q.a + (q.b - q.a) * t;
    const Vector3 d = cp - cq;
    const float reach = p.radius + q.radius;
    const float distance2 = glm::dot(d, d);
    if (distance2 >= reach * reach) return false;
    if (push) {
        const float distance = std::sqrt(distance2);
        // Cores that cross: any direction separates them; up suits things dropped on each other.
        const Vector3 normal = distance > 1e-6f ? d / distance : Math::UP;
        *push = normal * (reach - distance);
    }
    return true;
}

bool ShapeShape(const WorldShape& a, const WorldShape& b, Vector3* push) {
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) return BoxBox(a.box, b.box, push);
    if (a.kind == ShapeKind::Capsule && b.kind == ShapeKind::Capsule) return CapsuleCapsule(a.capsule, b.capsule, push);
    if (a.kind == ShapeKind::Capsule) return CapsuleBox(a.capsule, b.box, push);
    // CapsuleBox takes the capsule first, so the shapes are swapped here. The push it gives moves
    // b out of a and has to be reversed.
    if (!CapsuleBox(b.capsule, a.box, push)) return false;
    if (push) *push = -*push;
    return true;
}

// Solves t*t + 2*b*t + c = 0 for a unit direction. From (-3, 0, 0) along +X at a unit sphere in
// the origin, b = -3 and c = 8, so t = 3 - 1 = 2.
bool RaySphere(const Vector3& center, float radius, const Ray& ray, float& t) {
    const Vector3 m = ray.origin - center;
    const float b = glm::dot(m, ray.direction);
    const float c = glm::dot(m, m) - radius * radius;
    // Starting outside and heading away can't hit.
    if (c > 0.0f && b > 0.0f) return false;
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) return false;
    // An origin inside the sphere gives a negative entry, which counts as a hit at 0.
    t = std::max(0.0f, -b - std::sqrt(discriminant));
    return true;
}

// Cuts the ray with the three pairs of parallel faces in the box's frame. It is inside the box
// from the latest entry to the earliest exit, if that span is not empty.
bool RayBox(const Obb& box, const Ray& ray, float maxDistance, float& distance, Vector3& normal) {
    const Vector3 o = ToLocal(box, ray.origin);
    const Vector3 d(glm::dot(ray.direction, box.axes[0]), glm::dot(ray.direction, box.axes[1]),
                    glm::dot(ray.direction, box.axes[2]));
    // No face is crossed on the way in, so the normal points back along the ray.
    if (std::abs(o.x) <= box.half.x && std::abs(o.y) <= box.half.y && std::abs(o.z) <= box.half.z) {
        distance = 0.0f;
        normal = -ray.direction;
        return true;
    }
    float enter = -FLT_MAX, exit = FLT_MAX;
    Vector3 enterNormal(0);
    for (int i = 0; i < 3; ++i) {
        // Running parallel to this pair of faces, the ray either stays between them, which sets no
        // limit, or misses. Dividing by d[i] would give infinity or NaN.
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > box.half[i]) return false;
            continue;
        }
        // With half extent 1, origin -3 and direction 1, the ray enters at 2 and leaves at 4.
        const float t1 = (-box.half[i] - o[i]) / d[i], t2 = (box.half[i] - o[i]) / d[i];
        const float nearT = std::min(t1, t2), farT = std::max(t1, t2);
        if (nearT > enter) {
            enter = nearT;
            // Moving along +axis the ray comes in through the -axis face, and the other way round.
            enterNormal = box.axes[i] * (d[i] > 0.0f ? -1.0f : 1.0f);
        }
        exit = std::min(exit, farT);
        if (enter > exit) return false;
    }
    // The whole box lies behind the origin.
    if (exit < 0.0f) return false;
    enter = std::max(enter, 0.0f);
    if (enter > maxDistance) return false;
    distance = enter;
    normal = enterNormal;
    return true;
}

// Takes the nearest hit among the two end spheres and the cylinder side between them. An origin
// already inside is answered first, so the side needs only its entry root.
bool RayCapsule(const Capsule& c, const Ray& ray, float maxDistance, float& distance, Vector3& normal) {
    const Vector3 nearest = ClosestPointOnSegment(c.a, c.b, ray.origin);
    if (glm::dot(ray.origin - nearest, ray.origin - nearest) <= c.radius * c.radius) {
        distance = 0.0f;
        normal = -ray.direction;
        return true;
    }
    float best = FLT_MAX, t;
    if (RaySphere(c.a, c.radius, ray, t)) best = std::min(best, t);
    if (c.b != c.a && RaySphere(c.b, c.radius, ray, t)) best = std::min(best, t);
    const Vector3 axis = c.b - c.a;
    const float length = glm::length(axis);
    if (length > 1e-6f) {
        // The side: points at radius from the axis line whose foot lies between the ends.
        const Vector3 u = axis / length;
        const Vector3 m = ray.origin - c.a;
        const float md = glm::dot(m, u), dd = glm::dot(ray.direction, u);
        // Without their parts along the axis, origin and direction leave a ray against a circle in
        // the plane across the capsule.
        const Vector3 mp = m - u * md, dp = ray.direction - u * dd;
        const float qa = glm::dot(dp, dp), qb = glm::dot(mp, dp), qc = glm::dot(mp, mp) - c.radius * c.radius;
        // A ray along the axis never crosses the side from outside; the end spheres catch it.
        if (qa > 1e-12f) {
            const float discriminant = qb * qb - qa * qc;
            if (discriminant >= 0.0f) {
                const float side = (-qb - std::sqrt(discriminant)) / qa;
                const float foot = md + side * dd;
                // A foot before 0 or beyond length is on the endless cylinder but off the capsule,
                // where only the end spheres count.
                if (side >= 0.0f && foot >= 0.0f && foot <= length) best = std::min(best, side);
            }
        }
    }
    // FLT_MAX is "no hit", also when maxDistance is infinite.
    if (best == FLT_MAX || best > maxDistance) return false;
    distance = best;
    const Vector3 point = ray.GetPoint(best);
    normal = Math::Normalized(point - ClosestPointOnSegment(c.a, c.b, point));
    // With a radius of 0 the hit lies on the core itself and has no outward direction.
    if (normal == Vector3(0)) normal = -ray.direction;
    return true;
}

}  // namespace

WorldShape MakeBox(const Obb& box) {
    WorldShape shape;
    shape.kind = ShapeKind::Box;
    shape.box = box;
    return shape;
}

WorldShape MakeCapsule(const Capsule& capsule) {
    WorldShape shape;
    shape.kind = ShapeKind::Capsule;
    shape.capsule = capsule;
    return shape;
}

Aabb BoundsOf(const WorldShape& shape) {
    if (shape.kind == ShapeKind::Capsule) {
        const Capsule& c = shape.capsule;
        const Vector3 r(c.radius);
        return {glm::min(c.a, c.b) - r, glm::max(c.a, c.b) + r};
    }
    const Obb& b = shape.box;
    // Each axis adds its absolute share. A square with half extents 1 turned 45 degrees reaches
    // 0.707 + 0.707 = 1.414 in X and Y.
    const Vector3 extent = glm::abs(b.axes[0]) * b.half.x + glm::abs(b.axes[1]) * b.half.y + glm::abs(b.axes[2]) * b.half.z;
    return {b.center - extent, b.center + extent};
}

// Moves both members without looking at kind; the tests read only the one that kind selects.
void Translate(WorldShape& shape, const Vector3& offset) {
    shape.box.center += offset;
    shape.capsule.a += offset;
    shape.capsule.b += offset;
}

bool Overlap(const WorldShape& a, const WorldShape& b) { return ShapeShape(a, b, nullptr); }

// push is written only when the result is true.
bool Penetration(const WorldShape& a, const WorldShape& b, Vector3& push) { return ShapeShape(a, b, &push); }

// distance and normal are left untouched on a miss.
bool Raycast(const WorldShape& shape, const Ray& ray, float maxDistance, float& distance, Vector3& normal) {
    if (shape.kind == ShapeKind::Box) return RayBox(shape.box, ray, maxDistance, distance, normal);
    return RayCapsule(shape.capsule, ray, maxDistance, distance, normal);
}

// Finds the nearest points of the two endless lines, then clamps them to the segments. s and t are
// the fractions along p and q. Segments that are just points are handled first, because a or e
// would then be a zero divisor.
void ClosestPointsOfSegments(const Vector3& p0, const Vector3& p1, const Vector3& q0, const Vector3& q1, float& s,
                             float& t) {
    const Vector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    constexpr float EPSILON = 1e-12f;
    if (a <= EPSILON && e <= EPSILON) {
        s = t = 0.0f;
        return;
    }
    if (a <= EPSILON) {
        s = 0.0f;
        t = std::clamp(f / e, 0.0f, 1.0f);
        return;
    }
    const float c = glm::dot(d1, r);
    if (e <= EPSILON) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
        return;
    }
    const float b = glm::dot(d1, d2);
    const float denominator = a * e - b * b;
    // For parallel lines no s is better than another, so 0 is taken and the clamping below
    // corrects it if needed.
    s = denominator > EPSILON ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
    // The best t for this s. If it falls outside the segment it is pinned to that end and s is
    // solved again. For p from (0, 0, 0) to (1, 0, 0) and q from (2, 1, 0) to (4, 1, 0), t = -1
    // becomes 0 and s moves from 0 to 1.
    t = (b * s + f) / e;
    if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
    } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
    }
}

// A point inside the box comes back as itself, up to rounding.
Vector3 ClosestPointOnBox(const Obb& box, const Vector3& point) {
    return ToWorld(box, ClampToHalf(ToLocal(box, point), box.half));
}

}  // namespace Engine::Geometry
