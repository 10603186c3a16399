#pragma once
// IEnemy: an enemy as its area and the player's scanning see it.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Gameplay::Level::Character::Enemies {

class IEnemy {
public:
    virtual ~IEnemy() = default;
    virtual bool IsAlive() const = 0;
    // The enemy's own transform.
    virtual Engine::Transform& MyTramsform() = 0;
    // player: the player's transform; rndPoints: the area's roaming points.
    virtual void Init(Engine::Transform& player, const std::vector<Engine::Ref<Engine::Transform>>& rndPoints) = 0;
    virtual void Activate() = 0;
};

// An area's character that only reacts: its area has been activated.
class ISecondaryCharacter {
public:
    virtual ~ISecondaryCharacter() = default;
    virtual void Init() = 0;
};

}  // namespace Gameplay::Level::Character::Enemies
