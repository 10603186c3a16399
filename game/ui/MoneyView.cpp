/*
 * Runs the reward as a chain: ShowMoneyWithAnimation starts the emission, and the emitter's event
 * brings control back to OnEmitCoinsHandler, which pushes the coins toward the counter.
 */
#include "game/ui/MoneyView.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "game/ui/MoneyCounter.h"
#include "game/ui/MoneyEmiter.h"

namespace Gameplay::Level::UI::Money {

void MoneyView::Describe(Engine::TypeBuilder<MoneyView>& type) {
    type.Field("_moneyEmiter", &MoneyView::_moneyEmiter)
        .Field("_moneyCounter", &MoneyView::_moneyCounter)
        .Field("_coinTemplate", &MoneyView::_coinTemplate);
}

void MoneyView::OnDestroy() {
    if (_moneyEmiter) _moneyEmiter->OnEmitCoinsEvent.Remove(this, &MoneyView::OnEmitCoinsHandler);
}

void MoneyView::ShowMoneyWithAnimation(int32_t startSum, int32_t currentSum, std::function<void()> callback) {
    if (!_moneyEmiter || !_moneyCounter) {
        Engine::Log::Warning(GetGameObject().Name() + ": MoneyView needs its emitter and counter...");
        return;
    }
    _moneyCounter->Init(startSum, currentSum, std::move(callback));
    // Subscribed before Emit, so the event cannot be invoked before this view listens.
    _moneyEmiter->OnEmitCoinsEvent.Add(this, &MoneyView::OnEmitCoinsHandler);
    _moneyEmiter->Emit(_coinTemplate, currentSum, COIN_COUNT);
}

void MoneyView::OnEmitCoinsHandler() {
    // Leaving the list first makes the subscription last for one emission; the next
    // ShowMoneyWithAnimation adds it again.
    if (_moneyEmiter) _moneyEmiter->OnEmitCoinsEvent.Remove(this, &MoneyView::OnEmitCoinsHandler);
    if (_moneyEmiter && _moneyCounter) _moneyEmiter->Push(_moneyCounter->GetTransform());
}

}  // namespace Gameplay::Level::UI::Money

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::UI::Money::MoneyView);
