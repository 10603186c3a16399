#pragma once
// KnockDown: the player character reacts to the punch that ends a lost level. When the caught
// player dies (PlayerDieEvent, the punch landing) it sets the _trigger of the Animator on its
// object, on which the player's controller knocks the character down: it falls back and lies.
// Listens while its object is active.

#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/events/Events.h"

namespace Presentation {

class KnockDown : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<KnockDown>& type);

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPlayerDie(const Services::Events::PlayerDieEvent& evt);

    std::string _trigger = "KnockDown";  // the animator trigger that knocks the character down
    bool _listening = false;
};

}  // namespace Presentation
