#pragma once
// Appear: brings a piece of the user interface in whenever its object is activated, so nothing
// pops in. From the activation on, the graphics of the object and of its children (down to any
// child with an Appear of its own, which brings itself in) are fully transparent; after _delay
// seconds of game time they fade to their authored colours over _duration, eased out, while the
// object's scale goes from _startScale times its rest scale to the rest scale. The buttons of that
// piece take no taps until it is fully in: a tap must not hit what cannot be seen yet.
//
// With _afterPlayerDie the delay counts from the player's death (PlayerDieEvent, the punch landing)
// instead of the activation, or from _maxWait seconds after the activation when no death comes, so a
// lose screen opened as the player is caught lets the punch, the shake and the fall be seen first.
//
// Deactivating the object puts the authored look back at once. The activation itself, and whatever
// activates the object, are untouched: the object is active from the same frame as without it.

#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/events/Events.h"

namespace Presentation {

class Appear : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Appear>& type);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // True from the activation until the piece is fully in.
    bool IsAppearing() const { return _phase != Phase::Done; }

private:
    enum class Phase { Done, WaitingForDeath, Delay, Fading };
    struct FadedGraphic {
        Engine::Ref<Engine::Graphic> graphic;
        Engine::Color color;  // as authored
    };

    void Collect(Engine::GameObject& object);
    // Shows the piece at k of the way in (0: invisible, 1: as authored).
    void Apply(float k);
    void Finish();
    void OnPlayerDie(const Services::Events::PlayerDieEvent& evt);

    float _delay = 0;           // seconds before the fade starts
    float _duration = 0.3f;     // seconds the fade and the scale take
    float _startScale = 1;      // scale at the start, times the rest scale
    bool _afterPlayerDie = false;
    float _maxWait = 3;         // seconds after the activation the death is waited for at most

    Phase _phase = Phase::Done;
    float _clock = 0;
    bool _listening = false;
    Engine::Vector3 _restScale{1};
    std::vector<FadedGraphic> _graphics;
    std::vector<Engine::Ref<Engine::Button>> _heldButtons;
};

}  // namespace Presentation
