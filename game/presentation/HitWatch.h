#pragma once
// HitWatch: what the tape did to a level's zones and enemies since the last look. It takes stock of
// the scene's zones and enemies once, then each Look() compares their counts, finished flags and
// alive flags with what it saw before and lists the changes: a tape landed on a zone, a zone was
// finished by tape (not deactivated with its enemy), an enemy was defeated. It only reads the game.
// The feedback that answers hits (squash, burst, buzz, sound) shares it, so all of them see the
// same hits in the same frame.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Gameplay::Level::WrappingItem {
class WrappingZone;
}
namespace Gameplay::Level::Character::Enemies {
class Enemy;
}

namespace Presentation {

enum class HitKind : uint8_t {
    Tape,      // a tape landed on the zone
    Finished,  // the zone took its last tape
    Defeated,  // the enemy fell
};

struct Hit {
    HitKind kind;
    Gameplay::Level::WrappingItem::WrappingZone* zone;  // Tape, Finished; else nullptr
    Gameplay::Level::Character::Enemies::Enemy* enemy;  // the zone's enemy (may be none), or the one defeated
};

class HitWatch {
public:
    // Every zone and enemy of the scene, inactive ones too, as they are now.
    void TakeStock(Engine::Scene& scene);
    // The hits since the last look, zones first (in stock order), then defeats. Valid until the
    // next call; allocates nothing.
    const std::vector<Hit>& Look();

private:
    struct WatchedZone {
        Engine::Ref<Gameplay::Level::WrappingItem::WrappingZone> zone;
        Engine::Ref<Gameplay::Level::Character::Enemies::Enemy> enemy;
        int32_t wrapsLeft = 0;
        bool finished = false;
    };
    struct WatchedEnemy {
        Engine::Ref<Gameplay::Level::Character::Enemies::Enemy> enemy;
        bool alive = false;
    };

    std::vector<WatchedZone> _zones;
    std::vector<WatchedEnemy> _enemies;
    std::vector<Hit> _hits;  // capacity for every zone and enemy at once
};

}  // namespace Presentation
