#pragma once
// PlayerBank: the player's money, kept in the preferences store under "PlayerBank". Holds no
// state of its own.

#include <cstdint>

namespace Services::Data::Player {

class PlayerBank {
public:
    // The stored amount, 0 when nothing was saved.
    int32_t GetAmountMoney() const;
    // Replaces the stored amount with sum (it does not add).
    void SaveMoney(int32_t sum);
};

}  // namespace Services::Data::Player
