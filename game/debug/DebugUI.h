#pragma once
// DebugUI: the developers' overlay. Before its first frame it shows itself only when the game
// settings ask for it (GameProcessConfig's IsShowDebugUI); hidden, its object and everything in
// it stay inactive. Its restart button reloads the active scene directly, bypassing the level flow
// (nothing is saved, no event is raised).

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"

namespace Core::Helpers {

class DebugUI : public Engine::Component {
public:
    // Bindable method: RestartCurrentScene.
    static void Describe(Engine::TypeBuilder<DebugUI>& type);

    void Start() override;
    // Loads the active scene again by its name, replacing it (at the start of the next frame).
    void RestartCurrentScene();
};

}  // namespace Core::Helpers
