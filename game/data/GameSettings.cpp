/*
 * Keeps one settings holder across scene loads and describes the settings asset and its nested
 * records to the type system. Creating a holder runs Init, which fills the static reference that
 * Instance reads. The asset contains the player and camera records, and the player record in turn
 * contains the attack, movement and hands records.
 */
#include "game/data/GameSettings.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Services::Data::GameSettings {

Engine::Ref<GameSettings> GameSettings::_instance;

void GameSettings::Describe(Engine::TypeBuilder<GameSettings>& type) {
    type.Field("gameProcessConfig", &GameSettings::gameProcessConfig);
}

// Runs from OnCreate. With holder A registered, a later holder B finds the reference set and
// destroys its own object, while Instance goes on returning A.
void GameSettings::Init() {
    // A Ref reads absent once the earlier holder is gone, so a destroyed holder is replaced.
    if (!_instance) {
        _instance = this;
        Engine::DontDestroyOnLoad(GetGameObject());
    } else {
        Engine::Destroy(GetGameObject());
    }
    // Reached on both paths, so a duplicate also logs its own asset, or "Null" when none is set.
    // It reads a member after the Destroy call, so it relies on this component outliving that
    // call.
    Engine::Log::Message(gameProcessConfig ? gameProcessConfig->ToString() : std::string("Null"));
}

// Each string is paired with a member pointer here and in the functions below, so renaming a
// member does not change the described name.
void PlayerSettings::Attack::Describe(Engine::TypeBuilder<Attack>& type) {
    type.Field("_attackDistance", &Attack::_attackDistance)
        .Field("_rotateSpeed", &Attack::_rotateSpeed)
        .Field("_minRotateAngle", &Attack::_minRotateAngle)
        .Field("_wrappedLayer", &Attack::_wrappedLayer);
}

void PlayerSettings::Movement::Describe(Engine::TypeBuilder<Movement>& type) { type.Field("_speed", &Movement::_speed); }

void PlayerSettings::Hands::Describe(Engine::TypeBuilder<Hands>& type) {
    type.Field("_wrappingTime", &Hands::_wrappingTime)
        .Field("_wrappingPointOffset", &Hands::_wrappingPointOffset)
        .Field("_moveTime", &Hands::_moveTime);
}

void PlayerSettings::Describe(Engine::TypeBuilder<PlayerSettings>& type) {
    type.Field("_attackSettins", &PlayerSettings::_attackSettins)
        .Field("_movementSettins", &PlayerSettings::_movementSettins)
        .Field("_handsSettins", &PlayerSettings::_handsSettins);
}

void CameraSettings::Describe(Engine::TypeBuilder<CameraSettings>& type) {
    type.Field("_amplitudeGain", &CameraSettings::_amplitudeGain)
        .Field("_frequencyGain", &CameraSettings::_frequencyGain)
        .Field("_wrappingCameraOffset", &CameraSettings::_wrappingCameraOffset)
        .Field("_offsetChangeSpeed", &CameraSettings::_offsetChangeSpeed);
}

void GameProcessConfig::Describe(Engine::TypeBuilder<GameProcessConfig>& type) {
    type.Field("_playerSettings", &GameProcessConfig::_playerSettings)
        .Field("_cameraSettings", &GameProcessConfig::_cameraSettings)
        .Field("_isShowDebugUI", &GameProcessConfig::_isShowDebugUI);
}

}  // namespace Services::Data::GameSettings

TAPEWISE_REGISTER_COMPONENT(Services::Data::GameSettings::GameSettings);
TAPEWISE_REGISTER_ASSET(Services::Data::GameSettings::GameProcessConfig);
TAPEWISE_REGISTER_RECORD(Services::Data::GameSettings::PlayerSettings);
TAPEWISE_REGISTER_RECORD(Services::Data::GameSettings::PlayerSettings::Attack);
TAPEWISE_REGISTER_RECORD(Services::Data::GameSettings::PlayerSettings::Movement);
TAPEWISE_REGISTER_RECORD(Services::Data::GameSettings::PlayerSettings::Hands);
TAPEWISE_REGISTER_RECORD(Services::Data::GameSettings::CameraSettings);
