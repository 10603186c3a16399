#pragma once
// Collider2D: a shape in the XY plane of world positions (a canvas), and its one kind,
// BoxCollider2D. The box follows its object's world position, its turn about Z and its X / Y scale;
// Z plays no part.
//
// A 2D trigger overlapping another 2D collider, where at least one of the two has a simulated
// Rigidbody2D (and not the same one), calls OnTriggerEnter2D(other) on both sides once (after a
// physics step, 3D first). When the overlap ends, or a side is disabled, deactivated or destroyed,
// components that implement ITriggerExit2DHandler hear OnTriggerExit2D(other). A collider whose
// body is not simulated takes no part. Who receives the calls: see TriggerContacts.h.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/ColliderRegistry.h"
#include "engine/physics/Geometry.h"

namespace Engine {

template <class T>
class TypeBuilder;
template <class C, class Traits>
class TriggerContacts;
class PhysicsWorld2D;
class Rigidbody2D;

// Implemented by components that want to know when a 2D trigger contact ends.
class ITriggerExit2DHandler {
public:
    virtual ~ITriggerExit2DHandler() = default;
    virtual void OnTriggerExit2D(Collider2D& other) = 0;
};

class Collider2D : public Component {
public:
    // Scene fields: isTrigger, offset.
    static void Describe(TypeBuilder<Collider2D>& type);
    ~Collider2D() override;

    // Triggers report contacts. Default false.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger) { _isTrigger = isTrigger; }
    // The shape's centre in the object's local XY (scaled and turned with it). Default 0.
    const Vector2& Offset() const { return _offset; }
    void SetOffset(const Vector2& offset) { _offset = offset; }
    // The object's layer, 0..31.
    int Layer() const;
    // The enabled Rigidbody2D on this object or its nearest parent that has one, else nullptr.
    // Cached: a 2D body enabled or disabled anywhere refreshes it.
    Rigidbody2D* AttachedRigidbody() const;

    // The shape where the object is now: a box in the plane z = 0.
    virtual Geometry::WorldShape WorldShape() const = 0;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld2D;
    friend class ColliderRegistry<Collider2D>;
    template <class, class>
    friend class TriggerContacts;

    bool _isTrigger = false;
    Vector2 _offset{0};
    PhysicsWorld2D* _world = nullptr;
    RegistrySlot _slot;
    mutable Ref<Rigidbody2D> _body;
    mutable uint32_t _bodyEpoch = 0;
};

// A box of size along the object's local X and Y, times its scale, turned with it about Z.
class BoxCollider2D final : public Collider2D {
public:
    // Scene fields: isTrigger, offset, size.
    static void Describe(TypeBuilder<BoxCollider2D>& type);

    // Local units. Default (1, 1).
    const Vector2& Size() const { return _size; }
    void SetSize(const Vector2& size) { _size = size; }

    Geometry::WorldShape WorldShape() const override;

private:
    Vector2 _size{1};
};

}  // namespace Engine
