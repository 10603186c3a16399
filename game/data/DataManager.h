#pragma once
// DataManager: the player's lasting data, found or created on first demand (MonoSingleton): the
// money bank and the tutorial values, both over the preferences store.
//
//     if (auto* data = Services::Data::DataManager::Instance()) data->Bank()->SaveMoney(250);

#include <memory>

#include "game/data/LevelTutorial.h"
#include "game/data/MonoSingleton.h"
#include "game/data/PlayerBank.h"

namespace Services::Data {

class DataManager : public MonoSingleton<DataManager> {
public:
    // The tutorial value store; made when the manager is created, so never null on an instance.
    Player::LevelTutorial* LevelTutorial() const { return _levelTutorial.get(); }
    // The money store; made when the manager is created, so never null on an instance.
    Player::PlayerBank* Bank() const { return _bank.get(); }

protected:
    void Init() override;

private:
    std::unique_ptr<Player::LevelTutorial> _levelTutorial;
    std::unique_ptr<Player::PlayerBank> _bank;
};

}  // namespace Services::Data
