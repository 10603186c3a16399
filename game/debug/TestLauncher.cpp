/*
 * Lets a tester fling a physics body with clicks. Start fetches the body once, Update polls the
 * button and adds the force, and OnTriggerEnter zeroes the velocity on a hit; without a body both
 * do nothing.
 */
#include "game/debug/TestLauncher.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/device/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Core::Helpers {

void TestLauncher::Describe(Engine::TypeBuilder<TestLauncher>& type) {
    type.Field("speed", &TestLauncher::speed)
        .Field("phase_0_Pos", &TestLauncher::phase_0_Pos)
        .Field("phase_1_Pos", &TestLauncher::phase_1_Pos)
        .Field("phase_2_Pos", &TestLauncher::phase_2_Pos);
}

void TestLauncher::Start() { rb = GetComponent<Engine::Rigidbody>(); }

void TestLauncher::Update() {
    // With speed left at its default 0 the force is a zero vector, so a click pushes nothing.
    if (rb && Engine::Input::GetMouseButtonDown(0)) rb->AddForce(GetTransform().Forward() * speed, Engine::ForceMode::Force);
}

void TestLauncher::OnTriggerEnter(Engine::Collider& other) {
    if (rb && other.GetGameObject().CompareTag("Enemy")) rb->SetVelocity(Engine::Vector3(0));
}

}  // namespace Core::Helpers

TAPEWISE_REGISTER_COMPONENT(Core::Helpers::TestLauncher);
