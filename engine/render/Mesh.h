#pragma once
// Mesh: one of the primitive shapes the game's low-poly look is made of, with its size. Shapes sit
// centred on their object's origin; the long axis of capsules and cylinders and the axis of a
// torus is local +Y; a plane lies in the local XZ plane facing +Y.

#include <cstdint>

#include "engine/core/Math.h"

namespace Engine {

template <class T>
class TypeBuilder;

enum class MeshShape : uint8_t { Box, RoundedBox, Sphere, Capsule, Cylinder, Torus, Plane };

struct Mesh {
    static void Describe(TypeBuilder<Mesh>& type);

    MeshShape shape = MeshShape::Box;
    Vector3 size{1};            // box and rounded box: full size; plane: x by z
    float radius = 0.5f;        // sphere, capsule, cylinder; torus: centre of the ring to centre of the tube
    float height = 2;           // capsule (caps included) and cylinder, along +Y
    float cornerRadius = 0.1f;  // rounded box
    float tubeRadius = 0.15f;   // torus

    // Half the size of the local box around the shape.
    Vector3 Extents() const;
};

}  // namespace Engine
