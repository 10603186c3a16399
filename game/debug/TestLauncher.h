#pragma once
// TestLauncher: a test scene's launcher. Each press of the primary pointer button pushes its body
// along the component's forward direction (continuous force, forward * speed); touching a collider
// tagged "Enemy" stops the body.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Engine {
class Rigidbody;
class Collider;
}  // namespace Engine

namespace Core::Helpers {

class TestLauncher : public Engine::Component {
public:
    // Scene fields: speed, phase_0_Pos, phase_1_Pos, phase_2_Pos (the phase points are not read).
    static void Describe(Engine::TypeBuilder<TestLauncher>& type);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    Engine::Ref<Engine::Rigidbody> rb;  // the body on this object, taken before the first frame
    float speed = 0;                    // force factor
    Engine::Ref<Engine::Transform> phase_0_Pos;
    Engine::Ref<Engine::Transform> phase_1_Pos;
    Engine::Ref<Engine::Transform> phase_2_Pos;
};

}  // namespace Core::Helpers
