/*
 * Builds both stores inside Init, which the base runs from OnCreate, before Instance returns a
 * created manager.
 */
#include "game/data/DataManager.h"

#include "engine/content/TypeRegistry.h"

namespace Services::Data {

void DataManager::Init() {
    _levelTutorial = std::make_unique<Player::LevelTutorial>();
    _bank = std::make_unique<Player::PlayerBank>();
}

}  // namespace Services::Data

TAPEWISE_REGISTER_COMPONENT(Services::Data::DataManager);
