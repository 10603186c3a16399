#pragma once
// NavObstacle: a static box that agents walk around (a lamp post, a bench, a crate, a kerb). The
// navigation grid is carved wherever an agent's centre would come closer to the box than the
// agents' radius. Only enabled NavObstacles carve: a solid collider without one does not, so put
// one beside every collider that should block walking. Moving an obstacle changes nothing until
// the ground is baked again (disabling and enabling it, or NavSurface::Rebake).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavGrid.h"

namespace Engine {

class NavSystem;
template <class T>
class TypeBuilder;

class NavObstacle : public Component {
public:
    // Scene fields: _center, _size.
    static void Describe(TypeBuilder<NavObstacle>& type);

    // Centre of the box in the object's local space. Default the object's origin.
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);
    // Size of the box along the object's axes, in the object's units (its scale applies). Default 1 x 1 x 1.
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size);

    // The box in world space, turned with the object about Y.
    NavBox WorldBox() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 _center{0};
    Vector3 _size{1};
    NavSystem* _system = nullptr;
};

}  // namespace Engine
