#pragma once
// EnemyBoss: an enemy that also reports its remaining health (0..1) on the event bus for the boss
// bar: BossInitEvent when its area initialises it, then a BossTakeDamageEvent with the health at
// once and after every change of its zones' progress. Health falls with the zones' progress (each
// zone weighs the same) and is 0 once enough zones are finished to defeat it.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "game/enemies/Enemy.h"

namespace Gameplay::Level::Character::Enemies {

class EnemyBoss : public Enemy {
public:
    static void Describe(Engine::TypeBuilder<EnemyBoss>& type);

    // The enemy's Init, then BossInitEvent and the first report (health 1 when nothing is wrapped).
    void Init(Engine::Transform& player, const std::vector<Engine::Ref<Engine::Transform>>& rndPoints) override;

protected:
    // The enemy's report to the animation driver, then the health report.
    void SendWrappingZoneProgress(TypeZone typeZone) override;

private:
    // The health of an untouched boss and the most damage that counts.
    static constexpr float MAX_DAMAGE_PROGRESS = 1.0f;

    void SendWrappingCountProgress();
    float GetProgressZone(const WrappingZone& zone) const;
    static void SendDamageEvent(float currentHealth);
};

}  // namespace Gameplay::Level::Character::Enemies
