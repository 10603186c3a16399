/*
 * Hooks the system into its runtime's physics step and advances both worlds by one delta time,
 * read once; calls for other steps return at once.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Runtime.h"

namespace Engine {

PhysicsSystem::PhysicsSystem(Runtime& runtime) : _runtime(&runtime) { runtime.AddStep(FrameStep::Physics, this); }

PhysicsSystem& PhysicsSystem::For(Runtime& runtime) { return runtime.GetSystem<PhysicsSystem>(); }

void PhysicsSystem::Step(FrameStep step) {
    if (step != FrameStep::Physics) return;
    const float deltaTime = _runtime->DeltaTime();
    _world.Step(deltaTime);
    _world2D.Step(deltaTime);
}

}  // namespace Engine
