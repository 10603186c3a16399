#pragma once
// MoveController: the navigation-agent wrapper the player and the enemies walk with. The character
// keeps walking toward the last destination for as long as the agent stays enabled.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavAgent.h"

namespace Gameplay::Level::Character {

class MoveController : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<MoveController>&) {}

    void OnCreate() override;

    // Enables the agent, then sets its destination.
    void MoveTo(const Engine::Vector3& position);
    // Disables the agent, which stops the character where it is.
    void Stop();
    // The agent's speed := max(0, speed).
    void SetSpeed(float speed);

    Engine::NavAgent* Agent() const { return _agent.Get(); }

private:
    Engine::Ref<Engine::NavAgent> _agent;
};

}  // namespace Gameplay::Level::Character
