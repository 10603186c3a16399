#pragma once
// WalkAnimation: shows the player walking while its navigation agent moves. Each frame it hands
// the agent's speed to the "Speed" float of the animator on the same object (the Player controller
// blends idle and walk on it). Only changes worth seeing are passed on, so a standing character
// makes no calls at all.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"

namespace Engine {
class NavAgent;
class Animator;
}  // namespace Engine

namespace Gameplay::Level::Character::Player {

class WalkAnimation : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<WalkAnimation>&) {}

    void Start() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::NavAgent> _agent;
    float _shownSpeed = 0;
};

}  // namespace Gameplay::Level::Character::Player
