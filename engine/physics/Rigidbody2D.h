#pragma once
// Rigidbody2D: makes its object (and the 2D colliders on it and its children) a body of the 2D
// physics world. Each physics step a simulated dynamic body gains gravity times its gravity scale
// and moves by its velocity in the XY plane; a kinematic one moves by its velocity only; a static
// one stays. The 2D world has no collision response: bodies pass through each other, and 2D
// colliders report trigger contacts only.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ColliderRegistry.h"

namespace Engine {

template <class T>
class TypeBuilder;
class PhysicsWorld2D;

enum class RigidbodyType2D : uint8_t { Dynamic, Kinematic, Static };

class Rigidbody2D final : public Component {
public:
    // Scene fields: simulated, gravityScale, bodyType ("Dynamic", "Kinematic", "Static").
    static void Describe(TypeBuilder<Rigidbody2D>& type);
    ~Rigidbody2D() override;

    // A body that is not simulated neither moves nor lets its colliders take part. Default true.
    bool Simulated() const { return _simulated; }
    void SetSimulated(bool simulated) { _simulated = simulated; }
    // Times the 2D gravity (Physics2D::Gravity()). Default 1.
    float GravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale) { _gravityScale = scale; }
    // Default Dynamic. Becoming static drops the velocity.
    RigidbodyType2D BodyType() const { return _bodyType; }
    void SetBodyType(RigidbodyType2D type);
    // World units per second.
    const Vector2& Velocity() const { return _velocity; }
    void SetVelocity(const Vector2& velocity) { _velocity = velocity; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld2D;
    friend class ColliderRegistry<Rigidbody2D>;

    bool _simulated = true;
    float _gravityScale = 1.0f;
    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    Vector2 _velocity{0};
    PhysicsWorld2D* _world = nullptr;
    RegistrySlot _slot;
};

}  // namespace Engine
