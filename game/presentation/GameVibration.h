#pragma once
// GameVibration: what the player feels in the hand. It asks for a buzz on the bus (PlayVibroEvent,
// which VibroFXController turns into the phone's impulse) when the attack takes a tap (light), a
// zone is finished (medium), an enemy is defeated (heavy), the level is won (medium) and lost
// (heavy). Several in one frame make one buzz, the strongest, raised from LateUpdate of that frame:
// a second impulse would only cut the first one short.
//
// It listens to PlayerStartWrap, GameCompletedEvent and GameLoseEvent from creation to
// destruction, answers only while enabled, watches the zones and enemies through HitWatch, and
// changes nothing in the game. Place it where it stays active through the win and lose screens.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "game/events/Events.h"
#include "game/presentation/HitWatch.h"

namespace Presentation {

class GameVibration : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<GameVibration>&) {}

    void OnCreate() override;
    void OnDestroy() override;
    // A buzz asked for in a frame whose LateUpdate did not come is dropped.
    void OnDisable() override { _wanted = false; }
    void Start() override;
    void LateUpdate() override;

private:
    void OnStartWrap(const Services::Events::PlayerStartWrap& evt);
    void OnCompleted(const Services::Events::GameCompletedEvent& evt);
    void OnLose(const Services::Events::GameLoseEvent& evt);
    // Keeps the stronger of type and what this frame already asked for.
    void Want(Services::Events::VibrationType type);

    HitWatch _watch;
    bool _wanted = false;
    Services::Events::VibrationType _type = Services::Events::VibrationType::SELECTION;
};

}  // namespace Presentation
