#pragma once
// KnockDown: the player character reacts to the punch that ends a lost level. When the caught
// player dies (PlayerDieEvent, the punch landing) it sets the _trigger of the Animator on its
// object, on which the player's controller knocks the character down: it falls back and lies.
// The _looseParts (the gloves, which fly on their own and are no part of the body's rig) drop to the
// ground beside it over _dropTime seconds, their centres ending _restHeight above the character's
// feet. Listens while its object is active.

#include <string>
#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/events/Events.h"

namespace Presentation {

class KnockDown : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<KnockDown>& type);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Drop {
        Engine::Ref<Engine::Transform> part;
        Engine::Vector3 start{0};  // local position when the punch landed
        float height = 0;          // world units to fall
    };

    void OnPlayerDie(const Services::Events::PlayerDieEvent& evt);

    std::string _trigger = "KnockDown";  // the animator trigger that knocks the character down
    std::vector<Engine::Ref<Engine::Transform>> _looseParts;
    float _dropTime = 0.45f;   // seconds
    float _restHeight = 0.13f;  // world units above the character's feet
    bool _listening = false;
    std::vector<Drop> _drops;
    float _dropClock = -1;     // seconds since the punch; below 0: no drop under way
};

}  // namespace Presentation
