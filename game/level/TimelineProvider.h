#pragma once
// TimelineProvider: the cut scene's end, announced on the bus. The cut-scene player's end binding
// calls OnStopCadScene, which raises EndCadSceneEvent, on which the player walks on.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"

namespace Gameplay::Level::CadScene {

class TimelineProvider : public Engine::Component {
public:
    // Bindable method: OnStopCadScene.
    static void Describe(Engine::TypeBuilder<TimelineProvider>& type);

    // Raises a new EndCadSceneEvent.
    void OnStopCadScene();
};

}  // namespace Gameplay::Level::CadScene
