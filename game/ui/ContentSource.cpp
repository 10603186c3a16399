/*
 * Narrows the running engine's scene source to the content loader; a missing runtime, a null
 * source and another source type all give nullptr.
 */
#include "game/ui/ContentSource.h"

#include "engine/content/ContentSceneSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

namespace Gameplay::Level::UI {

Engine::ContentSceneSource* SceneContentSource() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    return runtime ? dynamic_cast<Engine::ContentSceneSource*>(runtime->Scenes().Source()) : nullptr;
}

}  // namespace Gameplay::Level::UI
