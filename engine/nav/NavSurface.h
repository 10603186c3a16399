#pragma once
// NavSurface: the walkable ground of a level, a rectangle on its object's XZ plane at the height of
// the object. The navigation system bakes every enabled surface, minus the enabled NavObstacles,
// into one grid when the surface starts or on the first path request, whichever comes first, and
// again before the next use after a surface or obstacle is enabled or disabled.
//
// Several surfaces join into one walkable area when they lie at the same height (within 0.01);
// one at another height is left out with an error naming it. The first enabled surface sets the
// height, the cell size and the agents' radius and height of the bake. A surface left with no
// walkable cell is reported as an error naming it; agents then have nowhere to go and stand still.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavGrid.h"

namespace Engine {

class NavSystem;
template <class T>
class TypeBuilder;

class NavSurface : public Component {
public:
    // Scene fields: _size, _center, _cellSize, _agentRadius, _agentHeight.
    static void Describe(TypeBuilder<NavSurface>& type);

    // Walkable extent along the object's X and Z axes, in the object's units (its scale applies);
    // y is unused. Default 10 x 10.
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size);
    // Offset of the rectangle's centre from the object, in its local space. Default none.
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);
    // Side of one grid cell, world units (> 0). Default 0.25; smaller fits narrower gaps, costs more.
    float CellSize() const { return _cellSize; }
    void SetCellSize(float cellSize);
    // How far the agents' centres keep from obstacles, world units. Default 0.4.
    float AgentRadius() const { return _agentRadius; }
    void SetAgentRadius(float radius);
    // Obstacles lower than this above the ground are in the way, world units. Default 2.
    float AgentHeight() const { return _agentHeight; }
    void SetAgentHeight(float height);

    // The rectangle in world space, as it is baked.
    NavRect WorldRect() const;
    // Walkable cells of this surface at the last bake (-1 when it was left out or not baked yet).
    int WalkableCellCount() const { return _walkableCells; }
    // Bakes again before the next use (after moving the ground or an obstacle, say).
    void Rebake();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    friend class NavSystem;

    Vector3 _size{10, 0, 10};
    Vector3 _center{0};
    float _cellSize = 0.25f;
    float _agentRadius = 0.4f;
    float _agentHeight = 2.0f;
    int _walkableCells = -1;
    NavSystem* _system = nullptr;
};

}  // namespace Engine
