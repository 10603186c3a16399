/*
 * Drives two animators, a collider and a body from a trigger hit and from three bindable phase
 * methods. The methods keep no record of the current phase, so their order is up to whoever calls
 * them, and a reference left unset just skips its part.
 */
#include "game/debug/TestRopeActivator.h"

#include "engine/anim/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Core::Helpers {

void TestRopeActivator::Describe(Engine::TypeBuilder<TestRopeActivator>& type) {
    type.Field("enemy", &TestRopeActivator::enemy)
        .Field("rope", &TestRopeActivator::rope)
        .Field("coll", &TestRopeActivator::coll)
        .Field("rB", &TestRopeActivator::rB)
        .Method("SwitchPhase0", &TestRopeActivator::SwitchPhase0)
        .Method("SwitchPhase1", &TestRopeActivator::SwitchPhase1)
        .Method("SwitchPhase2", &TestRopeActivator::SwitchPhase2);
}

void TestRopeActivator::OnTriggerEnter(Engine::Collider& other) {
    if (!other.GetGameObject().CompareTag("Bullet")) return;
    if (enemy) enemy->SetTrigger("Twist");
    if (rope) rope->SetTrigger("Shrink");
}

void TestRopeActivator::SwitchPhase0() {
    if (enemy) enemy->SetLayerWeight(1, 1);
}

void TestRopeActivator::SwitchPhase1() {
    if (enemy) enemy->SetLayerWeight(1, 0);
    if (rB) {
        // Kinematic goes off before the push, because a kinematic body does not respond to forces.
        rB->SetIsKinematic(false);
        rB->AddForce(Engine::Vector3(1, 1, 1), Engine::ForceMode::Force);
    }
    if (coll) coll->SetIsTrigger(false);
}

void TestRopeActivator::SwitchPhase2() {
    // Layer 1 keeps the weight an earlier phase gave it, and no method here lowers layer 2 again.
    if (enemy) enemy->SetLayerWeight(2, 1);
}

}  // namespace Core::Helpers

TAPEWISE_REGISTER_COMPONENT(Core::Helpers::TestRopeActivator);
