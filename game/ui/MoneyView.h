#pragma once
// MoneyView: the win screen's coin reward. It sets the counter up, has the emitter make ten coins
// and, once they are made, launch them into the counter; the counter calls back when the reward
// has been counted.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Gameplay::Level::UI::Money {

class MoneyEmiter;
class MoneyCounter;

class MoneyView : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<MoneyView>& type);

    // Leaves the emitter's list, so a notification after this view is gone cannot reach it.
    void OnDestroy() override;

    // Counter at startSum expecting currentSum, then ten coins carrying currentSum between them;
    // callback (may be empty) is called by the counter once the count is complete.
    void ShowMoneyWithAnimation(int32_t startSum, int32_t currentSum, std::function<void()> callback);

private:
    static constexpr int32_t COIN_COUNT = 10;

    void OnEmitCoinsHandler();

    Engine::Ref<MoneyEmiter> _moneyEmiter;    // set in the scene
    Engine::Ref<MoneyCounter> _moneyCounter;  // set in the scene
    std::string _coinTemplate;                // the coin prefab's name, set in the scene
};

}  // namespace Gameplay::Level::UI::Money
