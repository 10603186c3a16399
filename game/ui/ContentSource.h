#pragma once
// SceneContentSource: the content loader the running engine builds its scenes from, so game code
// can instance prefabs at run time (the reward coins). nullptr when the scenes come from anything
// else (a test's function source) or no engine is running.

namespace Engine {
class ContentSceneSource;
}

namespace Gameplay::Level::UI {

// The running engine's scene source if it is a content folder, else nullptr. Cost: one dynamic_cast.
Engine::ContentSceneSource* SceneContentSource();

}  // namespace Gameplay::Level::UI
