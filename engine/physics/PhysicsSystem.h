#pragma once
// PhysicsSystem: a runtime's physics service, created on first use (by the first collider or
// rigid body, or a Physics:: call). It owns the 3D and the 2D world and steps them in
// FrameStep::Physics, 3D first, with the frame's delta time.

#include "engine/core/System.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace Engine {

class Runtime;

class PhysicsSystem final : public System {
public:
    explicit PhysicsSystem(Runtime& runtime);
    // The runtime's physics, created on first use.
    static PhysicsSystem& For(Runtime& runtime);

    void Step(FrameStep step) override;

    PhysicsWorld& World() { return _world; }
    PhysicsWorld2D& World2D() { return _world2D; }

private:
    Runtime* _runtime;
    PhysicsWorld _world;
    PhysicsWorld2D _world2D;
};

}  // namespace Engine
