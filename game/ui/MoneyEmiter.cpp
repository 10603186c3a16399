/*
 * Splits a sum over hidden coins and later sends them flying, with both jobs spread over frames by
 * routines. EmitRoutine fills _coins and then invokes OnEmitCoinsEvent; PushRoutine walks the same
 * list, so Push belongs after that event. MoveToPoint shows a coin and chains two tweens, the
 * burst and then the flight. Both loops stop on a token taken from the shared _cts.
 */
#include "game/ui/MoneyEmiter.h"

#include "engine/async/RoutineScheduler.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/ui/CoinView.h"

namespace Gameplay::Level::UI::Money {

void MoneyEmiter::Describe(Engine::TypeBuilder<MoneyEmiter>& type) {
    type.Field("spawnRadius", &MoneyEmiter::spawnRadius)
        .Field("minDuration", &MoneyEmiter::minDuration)
        .Field("maxDuration", &MoneyEmiter::maxDuration);
}

MoneyEmiter::MoneyEmiter() { _coins.reserve(COIN_CAPACITY); }

// _cts is empty until a routine has run, so an emitter that never emitted has nothing to cancel.
void MoneyEmiter::OnDestroy() {
    if (_cts) {
        _cts->Cancel();
        _cts->Dispose();
        _cts.reset();
    }
}

void MoneyEmiter::Emit(const std::string& coinTemplate, int32_t currentSum, int32_t partCount) {
    // This also keeps the division below off zero: a partCount of 0 becomes 1, and that single
    // coin carries the whole sum.
    if (partCount < 1) partCount = 1;
    Engine::StartRoutine(*this, EmitRoutine(coinTemplate, partCount, currentSum / partCount, currentSum % partCount));
}

void MoneyEmiter::Push(Engine::Transform& target) {
    Engine::StartRoutine(*this, PushRoutine(Engine::Ref<Engine::Transform>(target)));
}

// The template name is taken by value because the coroutine outlives the call that started it and
// reads the name again on later frames.
Engine::Routine MoneyEmiter::EmitRoutine(std::string coinTemplate, int32_t partCount, int32_t sum, int32_t remainder) {
    // Coins of an earlier emission stay where they are; only the list forgets them.
    _coins.clear();
    _cts.emplace();
    const Engine::CancellationToken token = _cts->Token();
    for (int32_t i = 0; i < partCount && !token.IsCancellationRequested(); ++i) {
        Engine::GameObject* coin =
            Engine::Instantiate(coinTemplate, GetTransform().Position(), Engine::Quaternion(1, 0, 0, 0), &GetTransform());
        if (auto* view = coin ? coin->GetComponent<CoinView>() : nullptr) {
            // With 105 over 10 parts, sum is 10 and remainder 5: nine coins get 10 and the last
            // gets 15.
            view->Init(i == partCount - 1 ? sum + remainder : sum);
            _coins.emplace_back(view);
        } else if (coin) {
            Engine::Log::Warning(GetGameObject().Name() + ": coin template " + coinTemplate + " has no CoinView...");
        }
        if (coin) coin->SetActive(false);
        co_await Engine::NextFrame();
    }
    // The routine only resumes while this emitter lives; the listeners check what they reach.
    OnEmitCoinsEvent.Invoke();
}

Engine::Routine MoneyEmiter::PushRoutine(Engine::Ref<Engine::Transform> target) {
    _cts.emplace();
    const Engine::CancellationToken token = _cts->Token();
    for (size_t i = 0; i < _coins.size() && !token.IsCancellationRequested(); ++i) {
        // A coin or the target destroyed meanwhile is skipped; the others still take off one per frame.
        if (CoinView* coin = _coins[i].Get(); coin && target) MoveToPoint(coin->GetTransform(), *target);
        co_await Engine::NextFrame();
    }
}

void MoneyEmiter::MoveToPoint(Engine::Transform& coinTransform, Engine::Transform& target) {
    coinTransform.GetGameObject().SetActive(true);
    const Engine::Vector3 burst = GetTransform().Position() + GetRandomDirection();
    const float burstSeconds = Engine::Random::Range(0.2f, 0.5f);
    // Refs, unlike plain references, let the callback notice that an object was destroyed during
    // the burst.
    Engine::Ref<Engine::Transform> coin(coinTransform), to(target);
    Engine::Ref<MoneyEmiter> self(this);
    Engine::Tween::Move(coinTransform, burst, burstSeconds).OnComplete([coin, to, self] {
        if (!coin || !to || !self) return;
        // The flight heads for where the target is when the burst ends; the counter counts the coin.
        Engine::Tween::Move(*coin, to->Position(), Engine::Random::Range(self->minDuration, self->maxDuration));
    });
}

// Independent draws fill a square, not a disc: at a spawnRadius of 500 a corner lies about 707
// from the centre. A z of 0 keeps the burst at the emitter's depth.
Engine::Vector3 MoneyEmiter::GetRandomDirection() const {
    const float x = Engine::Random::Range(-spawnRadius, spawnRadius);
    const float y = Engine::Random::Range(-spawnRadius, spawnRadius);
    return {x, y, 0};
}

}  // namespace Gameplay::Level::UI::Money

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::UI::Money::MoneyEmiter);
