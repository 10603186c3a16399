#pragma once
// TestRopeActivator: tries out an enemy's rope animation in a test scene. A collider tagged
// "Bullet" entering its trigger twists the enemy and shrinks the rope; the three phase methods,
// bound in the scene, switch the enemy's animation layers and, in phase 1, drop the body.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Rigidbody;
class Collider;
class Animator;
}  // namespace Engine

namespace Core::Helpers {

class TestRopeActivator : public Engine::Component {
public:
    // Scene fields: enemy, rope, coll, rB. Bindable methods: SwitchPhase0, SwitchPhase1, SwitchPhase2.
    static void Describe(Engine::TypeBuilder<TestRopeActivator>& type);

    void OnTriggerEnter(Engine::Collider& other) override;
    // Enemy layer 1 weight := 1.
    void SwitchPhase0();
    // Enemy layer 1 weight := 0; the body becomes dynamic, is pushed by (1, 1, 1) and the
    // collider stops being a trigger.
    void SwitchPhase1();
    // Enemy layer 2 weight := 1.
    void SwitchPhase2();

    Engine::Ref<Engine::Animator> enemy;
    Engine::Ref<Engine::Animator> rope;
    Engine::Ref<Engine::Collider> coll;
    Engine::Ref<Engine::Rigidbody> rB;
};

}  // namespace Core::Helpers
