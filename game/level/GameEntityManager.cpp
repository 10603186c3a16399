/*
 * Holds the two id-ordered tables behind static accessors; they store raw pointers, so removing or
 * clearing drops entries without destroying the entities.
 */
#include "game/level/GameEntityManager.h"

namespace Gameplay::Level::GameEntity {

std::map<int32_t, ITick*>& GameEntityManager::TickTable() {
    // Built on the first call, so an entity registered during static initialisation still finds a
    // constructed table.
    static std::map<int32_t, ITick*> table;
    return table;
}

std::map<int32_t, IFixedTick*>& GameEntityManager::FixedTickTable() {
    static std::map<int32_t, IFixedTick*> table;
    return table;
}

void GameEntityManager::RemoveEntity(int32_t id) {
    TickTable().erase(id);
    FixedTickTable().erase(id);
}

void GameEntityManager::OnUpdate() {
    for (auto& [id, entity] : TickTable()) entity->OnUpdate();
}

void GameEntityManager::OnFixedUpdate() {
    for (auto& [id, entity] : FixedTickTable()) entity->OnFixedUpdate();
}

void GameEntityManager::Clear() {
    TickTable().clear();
    FixedTickTable().clear();
}

}  // namespace Gameplay::Level::GameEntity
