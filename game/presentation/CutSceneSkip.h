#pragma once
// CutSceneSkip: a tap skips the cut scene that plays on this object. It sits beside the cut-scene
// player, whose object is active exactly while the cut scene plays; a tap that begins then (after
// the first _ignoreTapsFor seconds, so a tap already on its way when the cut scene opened does not
// end it unseen) makes the player jump to its end at the end of that frame. The end is the one a
// cut scene that runs out has: the end relay is called and the stop it caused ends as usual.
//
// It only listens: the tap still reaches the player character as every tap does.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "game/events/Events.h"

namespace Presentation {

class CutSceneSkip : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<CutSceneSkip>& type);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnTouch(const Services::Events::PlayerTouchInputDataEvent& evt);

    float _ignoreTapsFor = 0.25f;  // seconds from the cut scene's start in which taps do not skip
    bool _skipRequested = false;
    bool _listening = false;
};

}  // namespace Presentation
