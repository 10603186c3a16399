#pragma once
// CameraController, as the level flow sees it: initialised once per level, before the player,
// with the camera settings and the player. This is the stand-in the level flow runs against until
// the camera's glides and death shake are built on it; it keeps what it is given.

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/data/CameraSettings.h"
#include "game/player/PlayerController.h"

namespace Gameplay::Level {

class CameraController : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<CameraController>&) {}

    void Init(const Services::Data::GameSettings::CameraSettings& settings,
              Character::Player::PlayerController* player);
    bool IsInitialised() const { return _initialised; }

private:
    Services::Data::GameSettings::CameraSettings _settings;
    Engine::Ref<Character::Player::PlayerController> _player;
    bool _initialised = false;
};

}  // namespace Gameplay::Level
