#pragma once
// CoinView: a reward coin, the amount it carries to the money counter.

#include <cstdint>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"

namespace Gameplay::Level::UI::Money {

class CoinView : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<CoinView>& type);

    // Sets the amount this coin adds to the counter on arrival.
    void Init(int32_t sum) { _sum = sum; }
    int32_t GetSum() const { return _sum; }

private:
    int32_t _sum = 0;
};

}  // namespace Gameplay::Level::UI::Money
