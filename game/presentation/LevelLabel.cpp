/*
 * Looks up the scene's name in the level catalogue once, at creation, and writes the resulting
 * number into the Text on the same object.
 */
#include "game/presentation/LevelLabel.h"

#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/scenes/SceneDataManager.h"

namespace Presentation {

void LevelLabel::OnCreate() {
    auto* text = GetComponent<Engine::Text>();
    const auto* catalogue = Services::Data::Scenes::SceneDataManager::Instance();
    if (!text || !catalogue) return;
    const int number = catalogue->LevelNumber(GetGameObject().GetScene().Name());
    // Zero or less leaves the authored text; 3 gives "LEVEL 3".
    if (number > 0) text->SetText("LEVEL " + std::to_string(number));
}

}  // namespace Presentation

TAPEWISE_REGISTER_COMPONENT(Presentation::LevelLabel);
