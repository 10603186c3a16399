/*
 * Switches the NavAgent on its own object on to walk and off to stop; without one, requests do
 * nothing.
 */
#include "game/player/MoveController.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Gameplay::Level::Character {

void MoveController::OnCreate() {
    _agent = GetComponent<Engine::NavAgent>();
    if (!_agent) Engine::Log::Error(GetGameObject().Name() + ": MoveController found no NavAgent on its object");
}

void MoveController::MoveTo(const Engine::Vector3& position) {
    if (!_agent) return;
    // Stop leaves the agent disabled, so walking again needs this.
    _agent->SetEnabled(true);
    _agent->SetDestination(position);
}

void MoveController::Stop() {
    if (_agent) _agent->SetEnabled(false);
}

void MoveController::SetSpeed(float speed) {
    // Zero holds the character without disabling the agent, so its destination stands.
    if (_agent) _agent->SetSpeed(std::max(0.0f, speed));
}

}  // namespace Gameplay::Level::Character

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::Character::MoveController);
