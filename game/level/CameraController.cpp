#include "game/level/CameraController.h"

namespace Gameplay::Level {

void CameraController::Init(const Services::Data::GameSettings::CameraSettings& settings,
                            Character::Player::PlayerController* player) {
    _settings = settings;
    _player = player;
    _initialised = true;
}

}  // namespace Gameplay::Level

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::CameraController);
