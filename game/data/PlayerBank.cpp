/*
 * Reads and writes one integer under a single shared key, so separate PlayerBank objects work on
 * the same amount.
 */
#include "game/data/PlayerBank.h"

#include "engine/device/Prefs.h"
#include "game/data/ConstPrm.h"

namespace Services::Data::Player {

int32_t PlayerBank::GetAmountMoney() const { return Engine::Prefs::GetInt(ConstPrm::PrefsKey::PLAYER_BANK, 0); }

void PlayerBank::SaveMoney(int32_t sum) { Engine::Prefs::SetInt(ConstPrm::PrefsKey::PLAYER_BANK, sum); }

}  // namespace Services::Data::Player
