#pragma once
// MoneyEmiter: makes the reward coins at its own position, hidden, one per frame, then launches
// them one per frame: each bursts to a random point around the emitter and flies on to a target.
// The coins are instances of a prefab (by name) under the emitter's transform.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Routine.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/events/Action.h"

namespace Gameplay::Level::UI::Money {

class CoinView;

class MoneyEmiter : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<MoneyEmiter>& type);

    MoneyEmiter();
    // Cancels the routine started last.
    void OnDestroy() override;

    // Makes partCount coins (at least 1) of coinTemplate, one per frame from this call on, then
    // invokes OnEmitCoinsEvent. Each coin carries currentSum / partCount; the last also carries the
    // remainder, so the coins together always carry currentSum.
    void Emit(const std::string& coinTemplate, int32_t currentSum, int32_t partCount);
    // Launches the coins of the latest emission toward target, one per frame from this call on.
    void Push(Engine::Transform& target);

    // The coins of the latest emission, in creation order (room for 100 is kept).
    const std::vector<Engine::Ref<CoinView>>& Coins() const { return _coins; }

    // Invoked when an emission has made all its coins.
    Services::Events::Action<> OnEmitCoinsEvent;

    float spawnRadius = 500;  // half the side of the burst square around the emitter, world units
    float minDuration = 0.25f;  // shortest flight from burst point to target, seconds
    float maxDuration = 0.5f;   // longest flight from burst point to target, seconds

private:
    static constexpr size_t COIN_CAPACITY = 100;

    Engine::Routine EmitRoutine(std::string coinTemplate, int32_t partCount, int32_t sum, int32_t remainder);
    Engine::Routine PushRoutine(Engine::Ref<Engine::Transform> target);
    void MoveToPoint(Engine::Transform& coinTransform, Engine::Transform& target);
    Engine::Vector3 GetRandomDirection() const;

    std::vector<Engine::Ref<CoinView>> _coins;
    std::optional<Engine::CancellationSource> _cts;
};

}  // namespace Gameplay::Level::UI::Money
