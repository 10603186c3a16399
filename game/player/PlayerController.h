#pragma once
// PlayerController, as the level flow sees it: initialised once per level with the player
// settings, and giving the camera the point to look at when the player dies. This is the stand-in
// the level flow runs against until the player's state machine, states and movement are built on
// it; it keeps the settings it is given and does nothing else.

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/data/PlayerSettings.h"

namespace Gameplay::Level::Character::Player {

class PlayerController : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<PlayerController>& type);

    void Init(const Services::Data::GameSettings::PlayerSettings& configPlayerSettings);
    Engine::Transform* DieLookPoint() const { return _dieLookPoint.Get(); }
    bool IsInitialised() const { return _initialised; }

private:
    Services::Data::GameSettings::PlayerSettings _playerSettings;
    Engine::Ref<Engine::Transform> _dieLookPoint;
    bool _initialised = false;
};

}  // namespace Gameplay::Level::Character::Player
