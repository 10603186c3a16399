#pragma once
// MoneyCounter: the win screen's coin counter. It shows a start sum, adds the sum of every coin
// that enters its 2D trigger area (hiding the coin), and calls back on every arrival once the
// arrived total reaches the expected amount. Its object carries a Rigidbody2D and a BoxCollider2D,
// which it sets up itself on creation (simulated, no gravity; a 100 x 100 trigger).

#include <cstdint>
#include <functional>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}

namespace Gameplay::Level::UI::Money {

class MoneyCounter : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<MoneyCounter>& type);

    void OnCreate() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

    // Stores the start sum, the amount whose arrival completes the count and the callback (may be
    // empty), then shows the sum. What has arrived so far is kept.
    void Init(int32_t startSum, int32_t expectedAmount, std::function<void()> callback);

    // The total of the sums of every coin that has arrived; never reset.
    int32_t EnterAmount() const { return _enterAmount; }

private:
    void ShowSum();

    Engine::Ref<Engine::Text> _moneyText;  // set in the scene
    int32_t _startSum = 0;
    int32_t _expectedAmount = 0;
    int32_t _enterAmount = 0;
    std::function<void()> _callback;
};

}  // namespace Gameplay::Level::UI::Money
