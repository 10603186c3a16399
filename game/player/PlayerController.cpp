#include "game/player/PlayerController.h"

namespace Gameplay::Level::Character::Player {

void PlayerController::Describe(Engine::TypeBuilder<PlayerController>& type) {
    type.Field("_dieLookPoint", &PlayerController::_dieLookPoint);
}

void PlayerController::Init(const Services::Data::GameSettings::PlayerSettings& configPlayerSettings) {
    _playerSettings = configPlayerSettings;
    _initialised = true;
}

}  // namespace Gameplay::Level::Character::Player

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::Character::Player::PlayerController);
