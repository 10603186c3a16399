#pragma once
// GameProcessConfig: the settings asset with the player's, hands', attack and camera settings and
// the debug overlay switch (content/settings/GameProcessConfig.json).

#include "engine/content/Asset.h"
#include "engine/content/TypeBuilderFwd.h"
#include "game/data/CameraSettings.h"
#include "game/data/PlayerSettings.h"

namespace Services::Data::GameSettings {

class GameProcessConfig : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<GameProcessConfig>& type);
    const class PlayerSettings& PlayerSettings() const { return _playerSettings; }
    const class CameraSettings& CameraSettings() const { return _cameraSettings; }
    bool IsShowDebugUI() const { return _isShowDebugUI; }

private:
    class PlayerSettings _playerSettings;
    class CameraSettings _cameraSettings;
    bool _isShowDebugUI = false;
};

}  // namespace Services::Data::GameSettings
