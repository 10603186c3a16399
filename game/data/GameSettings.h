#pragma once
// GameSettings: the boot scene's holder of the game settings asset, reachable for the whole run
// through its static instance. The first holder created in the run stays (it survives every scene
// load); a holder placed in a later scene destroys its own object.

#include <memory>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "game/data/GameProcessConfig.h"

namespace Services::Data::GameSettings {

class GameSettings : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<GameSettings>& type);

    // The live holder, or nullptr if none was created; nothing is created on demand.
    static GameSettings* Instance() { return _instance.Get(); }
    // The held asset.
    const class GameProcessConfig* GameProcessConfig() const { return gameProcessConfig.get(); }

    void OnCreate() override { Init(); }

    std::shared_ptr<class GameProcessConfig> gameProcessConfig;  // set in the scene

private:
    void Init();
    static Engine::Ref<GameSettings> _instance;
};

}  // namespace Services::Data::GameSettings
