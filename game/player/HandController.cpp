/*
 * Builds each wrap as one tween sequence of out, hold and back, with its path fixed at the call.
 * The tape animation is a separate call, which the attack state makes from the arrival callback.
 */
#include "game/player/HandController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/data/ConstPrm.h"

namespace Gameplay::Level::Character::Player {

void HandController::Describe(Engine::TypeBuilder<HandController>& type) { type.Field("_animator", &HandController::_animator); }

void HandController::Wrap(const Engine::Vector3& endPoint, Engine::TweenCallback startWrapCallback,
                          Engine::TweenCallback endWrapCallback, Engine::TweenCallback onReturnCallback) {
    Engine::Transform& hands = GetTransform();
    // A copy taken before the hands move, because the last tween brings them back to it.
    const Engine::Vector3 start = hands.Position();
    const Engine::Vector3 target = GetPointWithOffset(start, endPoint, _settings.WrappingPointOffset());
    Engine::Sequence::Create()
        .Append(Engine::Tween::Move(hands, target, _settings.MoveTime()).OnComplete(std::move(startWrapCallback)))
        .AppendInterval(_settings.WrappingTime())
        .AppendCallback(std::move(endWrapCallback))
        .Append(Engine::Tween::Move(hands, start, _settings.MoveTime()).OnComplete(std::move(onReturnCallback)))
        .Play();
}

void HandController::FastenTape() {
    if (_animator) _animator->SetTrigger(Services::Data::ConstPrm::Animation::FASTEN_WRAP);
}

Engine::Vector3 HandController::GetPointWithOffset(const Engine::Vector3& startPoint, const Engine::Vector3& endPoint,
                                                   float offset) {
    const Engine::Vector3 d = endPoint - startPoint;
    const float length = glm::length(d);
    // From (0,0,0) to (0,0,5) with offset 1, k is 4 and the result (0,0,4); at distance 0.5 it
    // clamps to 0 and the hands stay at the start.
    const float k = std::clamp(length - offset, 0.0f, length);
    // Coinciding points give no direction; the zero vector avoids dividing by zero.
    const Engine::Vector3 unit = length > 0 ? d / length : Engine::Vector3(0);
    return startPoint + k * unit;
}

}  // namespace Gameplay::Level::Character::Player

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::Character::Player::HandController);
