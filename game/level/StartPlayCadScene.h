#pragma once
// StartPlayCadScene: a trigger volume on the path that starts a cut scene when the player walks in.
// It activates the cut-scene player's object (activating it plays the timeline) and raises
// StartCadSceneEvent, on which the player stands still. Every entry of the player does both again;
// other colliders start nothing.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class CutscenePlayer;
class Collider;
}  // namespace Engine

namespace Gameplay::Level::CadScene {

class StartPlayCadScene : public Engine::Component {
public:
    // Scene field: _cutScenePlayer, the (inactive) cut-scene player to start.
    static void Describe(Engine::TypeBuilder<StartPlayCadScene>& type);

    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Ref<Engine::CutscenePlayer> _cutScenePlayer;  // set in the scene
};

}  // namespace Gameplay::Level::CadScene
