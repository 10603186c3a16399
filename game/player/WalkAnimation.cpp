#include "game/player/WalkAnimation.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"

namespace Gameplay::Level::Character::Player {

namespace {
const char* const SPEED = "Speed";
constexpr float SHOWN_STEP = 0.05f;  // world units per second: smaller changes are not passed on
}  // namespace

void WalkAnimation::Start() {
    _animator = GetComponent<Engine::Animator>();
    _agent = GetComponent<Engine::NavAgent>();
}

void WalkAnimation::LateUpdate() {
    if (!_animator) return;
    // A disabled agent (stopped, caught, attacking) stands still whatever velocity it last had.
    const float speed = _agent && _agent->Enabled() ? glm::length(_agent->Velocity()) : 0.0f;
    if (std::abs(speed - _shownSpeed) < SHOWN_STEP && !(speed == 0.0f && _shownSpeed != 0.0f)) return;
    _shownSpeed = speed;
    _animator->SetFloat(SPEED, speed);
}

}  // namespace Gameplay::Level::Character::Player

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::Character::Player::WalkAnimation);
