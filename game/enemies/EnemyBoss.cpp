/*
 * Extends the enemy with a health figure published on the event bus. Each zone progress report
 * runs the base behaviour, then recomputes health from all zones instead of adjusting a stored
 * value, so repeated reports cannot add up.
 */
#include "game/enemies/EnemyBoss.h"

#include "engine/content/TypeRegistry.h"

#include <algorithm>

#include "game/events/Events.h"

namespace Gameplay::Level::Character::Enemies {

using namespace Services::Events;

void EnemyBoss::Describe(Engine::TypeBuilder<EnemyBoss>& type) { type.Base<Enemy>(); }

void EnemyBoss::Init(Engine::Transform& player, const std::vector<Engine::Ref<Engine::Transform>>& rndPoints) {
    // The base goes first so that zones and states are set up before listeners hear of the boss;
    // the starting health follows the init event.
    Enemy::Init(player, rndPoints);
    EventBus<BossInitEvent>::RaiseRegistrationInfo(BossInitEvent{});
    SendWrappingCountProgress();
}

void EnemyBoss::SendWrappingZoneProgress(TypeZone typeZone) {
    Enemy::SendWrappingZoneProgress(typeZone);
    SendWrappingCountProgress();
}

float EnemyBoss::GetProgressZone(const WrappingZone& zone) const {
    // The size is at least 1 here, as the only caller is looping over the same vector. Unset
    // entries count towards it: with three entries, one finished zone and one at half give 1/3 +
    // 1/6 = 0.5 damage.
    const float share = 1.0f / float(_wrappingZones.size());
    return zone.IsWrapping() ? share : share * zone.Progress();
}

void EnemyBoss::SendWrappingCountProgress() {
    float damage = 0;
    int32_t finished = 0;
    for (const auto& zone : _wrappingZones) {
        if (!zone) continue;
        damage += GetProgressZone(*zone);
        if (zone->IsWrapping()) ++finished;
    }
    // The clamp keeps rounding in the sum from pushing health below zero.
    damage = std::clamp(damage, 0.0f, MAX_DAMAGE_PROGRESS);
    // Defeat empties the bar: with three zones the sum alone would still leave a third.
    SendDamageEvent(finished < MAX_ZONE_COUNT ? MAX_DAMAGE_PROGRESS - damage : 0.0f);
}

void EnemyBoss::SendDamageEvent(float currentHealth) {
    BossTakeDamageEvent evt;
    evt.Health = currentHealth;
    evt.IsDone = currentHealth <= 0;
    EventBus<BossTakeDamageEvent>::RaiseRegistrationInfo(evt);
}

}  // namespace Gameplay::Level::Character::Enemies

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::Character::Enemies::EnemyBoss);
