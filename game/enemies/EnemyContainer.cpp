/*
 * Sets up an enemy area on the first ActiveZone: it collects the enemies from the object's
 * hierarchy into _enemies, reads the roaming points and passes both to the virtual
 * EnemyActivation, and only then calls Init on the bystanders. _isInit turns later calls away.
 * Enemies are held as Refs, so one that is destroyed along the way reads as empty and is skipped
 * instead of being called.
 */
#include "game/enemies/EnemyContainer.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace Gameplay::Level::Character::Enemies {

void EnemyContainer::Describe(Engine::TypeBuilder<EnemyContainer>& type) {
    type.Field("_randomPointsRoot", &EnemyContainer::_randomPointsRoot);
}

void EnemyContainer::OnCreate() {
    if (auto* box = GetComponent<Engine::BoxCollider>()) box->SetIsTrigger(true);
    else Engine::Log::Warning(GetGameObject().Name() + ": EnemyContainer has no BoxCollider, so the player never stands in it");
}

void EnemyContainer::ActiveZone(Engine::Transform& player) {
    if (_isInit) return;
    InitEnemies(player);
    InitSecondaryCharacters();
    _isInit = true;
}

void EnemyContainer::EnemyActivation(Engine::Transform& player, const std::vector<Engine::Ref<Engine::Transform>>& rndPoints,
                                     const std::vector<Engine::Ref<IEnemy>>& enemies) {
    // Each enemy is fully started before the next is initialised.
    for (const auto& enemy : enemies) {
        if (!enemy) continue;
        enemy->Init(player, rndPoints);
        // Tested again because the enemy's own Init may have destroyed it.
        if (enemy) enemy->Activate();
    }
}

void EnemyContainer::InitEnemies(Engine::Transform& player) {
    std::vector<IEnemy*> found;
    GetGameObject().GetComponentsInChildren<IEnemy>(found);
    // Stored before EnemyActivation runs, so ActiveEnemies already covers the whole area while the
    // enemies are being started.
    _enemies.assign(found.begin(), found.end());
    const std::vector<Engine::Ref<Engine::Transform>> rndPoints = GetRandomPoints();
    EnemyActivation(player, rndPoints, _enemies);
}

void EnemyContainer::InitSecondaryCharacters() {
    std::vector<ISecondaryCharacter*> found;
    GetGameObject().GetComponentsInChildren<ISecondaryCharacter>(found);
    // Refs: a greeting may destroy another bystander.
    const std::vector<Engine::Ref<ISecondaryCharacter>> characters(found.begin(), found.end());
    for (const auto& character : characters)
        if (character) character->Init();
}

std::vector<Engine::Ref<Engine::Transform>> EnemyContainer::GetRandomPoints() const {
    std::vector<Engine::Ref<Engine::Transform>> points;
    if (!_randomPointsRoot) {
        Engine::Log::Warning(GetGameObject().Name() + ": EnemyContainer has no _randomPointsRoot; its enemies roam to the player only");
        return points;
    }
    // Keeps the children's order, one point per child; a root without children gives an empty list
    // and no warning.
    for (Engine::Transform* child : _randomPointsRoot->Children()) points.emplace_back(child);
    return points;
}

}  // namespace Gameplay::Level::Character::Enemies

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::Character::Enemies::EnemyContainer);
