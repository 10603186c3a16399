/*
 * Finds hits by comparing each watched zone and enemy with the state saved at the last look, then
 * saving the new state. TakeStock must run first, since Look examines only the entries it
 * recorded; objects created later are not watched. Entries whose Ref comes back empty are skipped.
 */
#include "game/presentation/HitWatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/WrappingZone.h"

namespace Presentation {

using Gameplay::Level::Character::Enemies::Enemy;
using Gameplay::Level::WrappingItem::WrappingZone;

void HitWatch::TakeStock(Engine::Scene& scene) {
    std::vector<WrappingZone*> zones;
    std::vector<Enemy*> enemies;
    scene.ForEachObject([&](Engine::GameObject& object) {
        object.GetComponents(zones);
        object.GetComponents(enemies);
    });
    _zones.clear();
    _zones.reserve(zones.size());
    for (WrappingZone* zone : zones) {
        Enemy* enemy = zone->GetGameObject().GetComponentInParent<Enemy>(true);
        // The saved values are the current ones, so a zone already finished here gives no hit
        // later.
        _zones.push_back({zone, enemy, zone->WrappingCount(), zone->IsWrapping()});
    }
    _enemies.clear();
    _enemies.reserve(enemies.size());
    for (Enemy* enemy : enemies) _enemies.push_back({enemy, enemy->IsAlive()});
    _hits.clear();
    _hits.reserve(_zones.size() + _enemies.size());
}

const std::vector<Hit>& HitWatch::Look() {
    _hits.clear();
    for (WatchedZone& watched : _zones) {
        WrappingZone* zone = watched.zone.Get();
        if (!zone || watched.finished) continue;
        const int32_t left = zone->WrappingCount();
        // Several tapes between two looks make one hit: a count going from 3 to 1 is a single
        // Tape.
        const bool tapeLanded = left < watched.wrapsLeft;
        watched.wrapsLeft = left;
        // Finished by tape, not deactivated with its enemy: only that counts as finished.
        const bool finished = zone->IsWrapping() && left <= 0;
        // Set even when the zone ended with wraps left, so such a zone is dropped from later looks
        // without a Finished hit.
        watched.finished = zone->IsWrapping();
        if (finished) _hits.push_back({HitKind::Finished, zone, watched.enemy.Get()});
        else if (tapeLanded) _hits.push_back({HitKind::Tape, zone, watched.enemy.Get()});
    }
    for (WatchedEnemy& watched : _enemies) {
        Enemy* enemy = watched.enemy.Get();
        if (!enemy) continue;
        const bool alive = enemy->IsAlive();
        if (watched.alive && !alive) _hits.push_back({HitKind::Defeated, nullptr, enemy});
        watched.alive = alive;
    }
    return _hits;
}

}  // namespace Presentation
