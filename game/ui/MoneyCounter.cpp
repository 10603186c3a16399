/*
 * Counts coins as they touch a trigger area and shows the start sum plus what has arrived. Init
 * supplies the start sum, the expected amount and the callback, and OnTriggerEnter2D does the
 * adding. Completion compares the arrived amount alone with the expected one, not the total on
 * display.
 */
#include "game/ui/MoneyCounter.h"

#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "game/ui/CoinView.h"

namespace Gameplay::Level::UI::Money {

void MoneyCounter::Describe(Engine::TypeBuilder<MoneyCounter>& type) { type.Field("_moneyText", &MoneyCounter::_moneyText); }

void MoneyCounter::OnCreate() {
    if (auto* body = GetComponent<Engine::Rigidbody2D>()) {
        body->SetSimulated(true);
        body->SetGravityScale(0);
    }
    if (auto* box = GetComponent<Engine::BoxCollider2D>()) {
        box->SetIsTrigger(true);
        box->SetSize({100, 100});
    }
}

void MoneyCounter::Init(int32_t startSum, int32_t expectedAmount, std::function<void()> callback) {
    _startSum = startSum;
    _expectedAmount = expectedAmount;
    _callback = std::move(callback);
    ShowSum();
}

void MoneyCounter::OnTriggerEnter2D(Engine::Collider2D& other) {
    auto* coin = other.GetComponent<CoinView>();
    // Colliders without a CoinView may enter the area too and are ignored.
    if (!coin) return;
    // With a start sum of 100, 30 expected and coins of 10, the text goes 110, 120, 130 and the
    // third coin triggers the callback.
    _enterAmount += coin->GetSum();
    coin->GetGameObject().SetActive(false);
    ShowSum();
    // Every arrival after completion calls back again; showing a shown button changes nothing.
    if (_enterAmount >= _expectedAmount && _callback) _callback();
}

void MoneyCounter::ShowSum() {
    if (_moneyText) _moneyText->SetText(std::to_string(_startSum + _enterAmount));
}

}  // namespace Gameplay::Level::UI::Money

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::UI::Money::MoneyCounter);
