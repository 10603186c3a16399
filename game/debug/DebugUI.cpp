/*
 * Shows or hides its own object once, at Start, according to the game settings, and offers a scene
 * restart as a method registered by name.
 */
#include "game/debug/DebugUI.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/data/GameSettings.h"

namespace Core::Helpers {

void DebugUI::Describe(Engine::TypeBuilder<DebugUI>& type) {
    type.Method("RestartCurrentScene", &DebugUI::RestartCurrentScene);
}

void DebugUI::Start() {
    using Services::Data::GameSettings::GameSettings;
    // The holder sets its instance in OnCreate, so it must have been created before this Start
    // runs.
    const GameSettings* settings = GameSettings::Instance();
    if (!settings || !settings->GameProcessConfig()) {
        // Without the settings holder the switch reads as off: the overlay is a developer's tool.
        Engine::Log::Warning(GetGameObject().Name() + ": DebugUI found no game settings, the overlay stays hidden");
        GetGameObject().SetActive(false);
        return;
    }
    GetGameObject().SetActive(settings->GameProcessConfig()->IsShowDebugUI());
}

// Reloads whichever scene is active at the time of the call, which need not be the one holding
// this component.
void DebugUI::RestartCurrentScene() {
    Engine::SceneManager& scenes = Engine::Scenes();
    scenes.LoadScene(scenes.ActiveScene().Name());
}

}  // namespace Core::Helpers

TAPEWISE_REGISTER_COMPONENT(Core::Helpers::DebugUI);
