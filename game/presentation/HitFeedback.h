#pragma once
// HitFeedback: the enemies' answer to the tape. Each tape that lands gives its enemy a soft
// squash; a zone that is finished gets a burst of tape sparkles and a bigger squash; an enemy that
// is defeated gives the camera a short punch. It watches the level's zones and enemies from
// LateUpdate (through HitWatch) and changes none of them: the squash moves only
// the enemy's drawing (its renderers' draw transforms), the punch only the main camera after the
// rig, and the burst draws from a random stream of its own.
//
// Reported to FeedbackTrace: "tape" (the zone), "finished" (the zone), "defeated" (the enemy).

#include <array>
#include <cstdint>
#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/presentation/HitWatch.h"

namespace Engine {
class MeshRenderer;
class ParticleEffect;
}  // namespace Engine

namespace Gameplay::Level::Character::Player {
class PlayerController;
}

namespace Presentation {

class HitFeedback : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<HitFeedback>&) {}

    // Takes stock of the level's zones and enemies and makes the burst (a world object).
    void Start() override;
    void LateUpdate() override;
    // Puts every squashed enemy's drawing back.
    void OnDisable() override;

private:
    static constexpr int SQUASH_COUNT = 4;
    struct Squash {
        Engine::Ref<Engine::GameObject> enemy;
        std::vector<Engine::Ref<Engine::MeshRenderer>> renderers;
        float age = -1;  // seconds; < 0: idle
        float strength = 0;
    };

    void StartSquash(Engine::GameObject& enemy, float strength);
    void StepSquashes(float deltaTime);
    static void EndSquash(Squash& squash);
    void Burst(const Gameplay::Level::WrappingItem::WrappingZone& zone);

    HitWatch _watch;
    std::array<Squash, SQUASH_COUNT> _squashes;
    std::vector<Engine::MeshRenderer*> _found;  // scratch for a squash's renderers, capacity kept
    Engine::Ref<Engine::ParticleEffect> _burst;
    Engine::Ref<Gameplay::Level::Character::Player::PlayerController> _player;
};

}  // namespace Presentation
