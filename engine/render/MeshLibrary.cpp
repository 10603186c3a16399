#include "engine/render/MeshLibrary.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Engine {

namespace {

constexpr float PI = 3.14159265358979f;
// Around the axis of round shapes: enough for a round silhouette, few enough to read as low-poly.
constexpr int ROUND_SEGMENTS = 14;
constexpr int SPHERE_RINGS = 8;
constexpr int CAP_RINGS = 4;  // per hemisphere of a capsule
constexpr int TUBE_SEGMENTS = 8;
constexpr int TORUS_SEGMENTS = 18;

// Proportions are keyed in hundredths: close enough for the eye, few enough meshes.
int Hundredths(float value) { return int(std::lround(value * 100.0f)); }

void AddTriangle(MeshGeometry& out, const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    // Rings that close at a pole or an axis give zero-area triangles: nothing to draw.
    if (length < 1e-9f) return;
    const Vector3 normal = n / length;
    out.vertices.push_back({a, normal});
    out.vertices.push_back({b, normal});
    out.vertices.push_back({c, normal});
}

// A quad a-b-c-d (in order around its edge), turned so that its face looks along outward.
void AddQuadFacing(MeshGeometry& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Vector3& outward) {
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0 || glm::dot(glm::cross(c - a, d - a), outward) < 0) {
        std::swap(b, d);
    }
    AddTriangle(out, a, b, c);
    AddTriangle(out, a, c, d);
}

// Turns a profile (radius, height) from the bottom to the top around +Y. Walking the profile
// upward with the angle growing counter-clockwise seen from above keeps every face outside.
void Lathe(MeshGeometry& out, const std::vector<Vector2>& profile, int segments) {
    auto at = [&](size_t i, int j) {
        const float angle = 2 * PI * float(j % segments) / float(segments);
        return Vector3(profile[i].x * std::cos(angle), profile[i].y, -profile[i].x * std::sin(angle));
    };
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int j = 0; j < segments; ++j) {
            const Vector3 a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            AddTriangle(out, a, b, c);
            AddTriangle(out, a, c, d);
        }
    }
}

// Points on a half circle of radius 1 around (0, centreY), from angle `from` to `to` (radians,
// 0 = outward, +PI/2 = up), `steps` intervals.
void AppendArc(std::vector<Vector2>& profile, float centreY, float from, float to, int steps) {
    for (int k = 0; k <= steps; ++k) {
        const float angle = from + (to - from) * float(k) / float(steps);
        const float r = std::abs(std::cos(angle)) < 1e-6f ? 0.0f : std::cos(angle);
        profile.push_back({r, centreY + std::sin(angle)});
    }
}

MeshGeometry BuildBox() {
    MeshGeometry out;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            Vector3 n(0), u(0), v(0);
            n[axis] = side;
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            const Vector3 c = n * 0.5f;
            AddQuadFacing(out, c - 0.5f * u - 0.5f * v, c + 0.5f * u - 0.5f * v, c + 0.5f * u + 0.5f * v,
                          c - 0.5f * u + 0.5f * v, n);
        }
    }
    return out;
}

MeshGeometry BuildPlane() {
    MeshGeometry out;
    AddQuadFacing(out, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, Math::UP);
    return out;
}

// Radius 1.
MeshGeometry BuildSphere() {
    std::vector<Vector2> profile;
    AppendArc(profile, 0, -PI / 2, PI / 2, SPHERE_RINGS);
    MeshGeometry out;
    Lathe(out, profile, ROUND_SEGMENTS);
    return out;
}

// Radius 1, height 1 (y from -0.5 to 0.5), with both caps.
MeshGeometry BuildCylinder() {
    MeshGeometry out;
    Lathe(out, {{0, -0.5f}, {1, -0.5f}, {1, 0.5f}, {0, 0.5f}}, ROUND_SEGMENTS);
    return out;
}

// Radius 1, the given full height (at least 2, caps included).
MeshGeometry BuildCapsule(float height) {
    const float half = std::max(height * 0.5f - 1.0f, 0.0f);
    std::vector<Vector2> profile;
    AppendArc(profile, -half, -PI / 2, 0, CAP_RINGS);
    AppendArc(profile, half, 0, PI / 2, CAP_RINGS);
    MeshGeometry out;
    Lathe(out, profile, ROUND_SEGMENTS);
    return out;
}

// Ring radius 1 (centre of the ring to centre of the tube) around +Y, the given tube radius.
MeshGeometry BuildTorus(float tube) {
    std::vector<Vector2> profile;
    for (int k = 0; k <= TUBE_SEGMENTS; ++k) {
        // From the tube's inside bottom, round the outside and back: upward on the outer half.
        const float angle = -PI + 2 * PI * float(k) / float(TUBE_SEGMENTS);
        profile.push_back({1.0f + tube * std::cos(angle), tube * std::sin(angle)});
    }
    MeshGeometry out;
    Lathe(out, profile, TORUS_SEGMENTS);
    return out;
}

// A box of the given half size whose edges are rounded with radius corner: every face is a grid
// whose outer rows bend around the edges, meeting the neighbouring face at 45 degrees.
MeshGeometry BuildRoundedBox(const Vector3& half, float corner) {
    corner = std::clamp(corner, 0.0f, std::min({half.x, half.y, half.z}));
    const Vector3 inner = half - Vector3(corner);
    // Grid lines along one axis: the outer edge, the bend at 22.5 degrees, the flat part's edge.
    auto lines = [&](int axis, float out[6]) {
        const float bend = corner * std::tan(PI / 8);
        const float values[6] = {-half[axis], -inner[axis] - bend, -inner[axis],
                                 inner[axis], inner[axis] + bend, half[axis]};
        std::copy(values, values + 6, out);
    };
    auto place = [&](const Vector3& onBox) {
        const Vector3 core = glm::clamp(onBox, -inner, inner);
        const Vector3 offset = onBox - core;
        const float length = glm::length(offset);
        return length < 1e-9f ? onBox : core + offset * (corner / length);
    };
    MeshGeometry out;
    for (int axis = 0; axis < 3; ++axis) {
        const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
        float us[6], vs[6];
        lines(ua, us);
        lines(va, vs);
        for (float side : {-1.0f, 1.0f}) {
            Vector3 n(0);
            n[axis] = side;
            auto point = [&](int i, int j) {
                Vector3 p(0);
                p[axis] = side * half[axis];
                p[ua] = us[i];
                p[va] = vs[j];
                return place(p);
            };
            for (int i = 0; i < 5; ++i) {
                for (int j = 0; j < 5; ++j) {
                    const Vector3 a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
                    AddQuadFacing(out, a, b, c, d, (a + c) * 0.5f);
                }
            }
        }
    }
    return out;
}

}  // namespace

MeshLibrary::MeshLibrary() {
    _meshes.reserve(32);
    _cube = FindOrBuild({MeshShape::Box, 0, 0, 0, 0});
}

MeshId MeshLibrary::Find(const Mesh& mesh, Vector3& scale) {
    Key key{mesh.shape, 0, 0, 0, 0};
    switch (mesh.shape) {
        case MeshShape::Box:
            scale = mesh.size;
            break;
        case MeshShape::Plane:
            scale = {mesh.size.x, 1, mesh.size.z};
            break;
        case MeshShape::Sphere:
            scale = Vector3(mesh.radius);
            break;
        case MeshShape::Cylinder:
            scale = {mesh.radius, mesh.height, mesh.radius};
            break;
        case MeshShape::Capsule: {
            const float radius = std::max(mesh.radius, 1e-4f);
            scale = Vector3(radius);
            key.a = std::max(Hundredths(mesh.height / radius), 200);
            break;
        }
        case MeshShape::Torus: {
            const float radius = std::max(mesh.radius, 1e-4f);
            scale = Vector3(radius);
            key.a = std::max(Hundredths(mesh.tubeRadius / radius), 1);
            break;
        }
        case MeshShape::RoundedBox: {
            const float largest = std::max({mesh.size.x, mesh.size.y, mesh.size.z, 1e-4f});
            scale = Vector3(largest);
            key.a = Hundredths(mesh.size.x / largest);
            key.b = Hundredths(mesh.size.y / largest);
            key.c = Hundredths(mesh.size.z / largest);
            key.d = Hundredths(mesh.cornerRadius / largest);
            break;
        }
    }
    return FindOrBuild(key);
}

MeshId MeshLibrary::FindOrBuild(const Key& key) {
    for (size_t i = 0; i < _meshes.size(); ++i) {
        if (_meshes[i].key == key) return MeshId(i);
    }
    assert(_meshes.size() < 0xffff && "MeshLibrary: too many distinct mesh proportions");
    Mesh unit;
    unit.shape = key.shape;
    switch (key.shape) {
        case MeshShape::Box:
        case MeshShape::Plane:
            unit.size = Vector3(1);
            break;
        case MeshShape::Sphere:
        case MeshShape::Cylinder:
            unit.radius = 1;
            unit.height = 1;
            break;
        case MeshShape::Capsule:
            unit.radius = 1;
            unit.height = float(key.a) / 100.0f;
            break;
        case MeshShape::Torus:
            unit.radius = 1;
            unit.tubeRadius = float(key.a) / 100.0f;
            break;
        case MeshShape::RoundedBox:
            unit.size = Vector3(float(key.a), float(key.b), float(key.c)) / 100.0f;
            unit.cornerRadius = float(key.d) / 100.0f;
            break;
    }
    _meshes.push_back({key, Build(unit)});
    return MeshId(_meshes.size() - 1);
}

MeshGeometry MeshLibrary::Build(const Mesh& mesh) {
    MeshGeometry geometry;
    switch (mesh.shape) {
        case MeshShape::Box: geometry = BuildBox(); break;
        case MeshShape::Plane: geometry = BuildPlane(); break;
        case MeshShape::Sphere: geometry = BuildSphere(); break;
        case MeshShape::Cylinder: geometry = BuildCylinder(); break;
        case MeshShape::Capsule: geometry = BuildCapsule(mesh.height / std::max(mesh.radius, 1e-4f)); break;
        case MeshShape::Torus: geometry = BuildTorus(mesh.tubeRadius / std::max(mesh.radius, 1e-4f)); break;
        case MeshShape::RoundedBox: geometry = BuildRoundedBox(mesh.size * 0.5f, mesh.cornerRadius); break;
    }
    // The builders make boxes and planes of side 1 and round shapes of radius 1: stretch them to
    // the asked size (the stretch keeps their normals, which are axis-aligned or radial).
    Vector3 scale(1);
    switch (mesh.shape) {
        case MeshShape::Box: scale = mesh.size; break;
        case MeshShape::Plane: scale = {mesh.size.x, 1, mesh.size.z}; break;
        case MeshShape::Cylinder: scale = {mesh.radius, mesh.height, mesh.radius}; break;
        case MeshShape::Sphere:
        case MeshShape::Capsule:
        case MeshShape::Torus: scale = Vector3(mesh.radius); break;
        case MeshShape::RoundedBox: break;
    }
    for (MeshVertex& v : geometry.vertices) {
        v.position *= scale;
        geometry.boundingRadius = std::max(geometry.boundingRadius, glm::length(v.position));
    }
    return geometry;
}

}  // namespace Engine
