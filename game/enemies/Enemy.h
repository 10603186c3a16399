#pragma once
// Enemy: the component on every enemy character. It owns its body zones, its animation driver, its
// navigation wrapper and a small machine of states (waiting, moving, defeated), and turns the
// zones' reports into behaviour: it stops while a zone is wrapped, shows each zone's progress,
// loses sight of the player when its head is finished, falls when two zones are finished, and
// otherwise walks on. Reaching the player raises EnemyReachedPlayerEvent and punches.
//
// Its area calls Init once, then Activate once (at once or after a delay); everything after that
// is driven by the zones' callbacks and by the states.

#include <memory>
#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/enemies/BaseEnemyState.h"
#include "game/enemies/IEnemy.h"
#include "game/enemies/IEnemyContextSwitcher.h"
#include "game/enemies/WrappingZone.h"

namespace Gameplay::Level::Character {
class MoveController;
}

namespace Gameplay::Level::Character::Enemies {

class BaseAnimationSwitcher;

class Enemy : public Engine::Component, public IEnemy, public IEnemyContextSwitcher {
public:
    using WrappingZone = Gameplay::Level::WrappingItem::WrappingZone;
    using TypeZone = WrappingZone::TypeZone;

    static void Describe(Engine::TypeBuilder<Enemy>& type);

    Enemy();
    ~Enemy() override;

    // Unsubscribes from every zone's completion event.
    void OnDisable() override;
    // Stops the current state (the agent stops, a running move is cancelled).
    void OnDestroy() override;

    // False until Init, true from Init until death.
    bool IsAlive() const override { return _isAlive; }
    Engine::Transform& MyTramsform() override { return GetTransform(); }
    Engine::Transform& AgentTransform() override { return GetTransform(); }
    Engine::Transform* Target() const override { return _target.Get(); }
    // Set by Init; cleared for good when the head zone is finished.
    bool IsCanSee() const override { return _isCanSee; }

    // Takes the player and the roaming points, wires the zones, builds the states; alive from now.
    void Init(Engine::Transform& player, const std::vector<Engine::Ref<Engine::Transform>>& rndPoints) override;
    // Waiting, then walking. Does nothing for an enemy that is not alive (never initialised, or
    // beaten while it waited for its turn in its area).
    void Activate() override;
    // The walk animation, then Move on the current state.
    void StartWalk();
    // The moving state reached the player: EnemyReachedPlayerEvent, then the punch.
    void ArriveDestination() override;

    // The zones as set in the scene, for content checks.
    const std::vector<Engine::Ref<WrappingZone>>& WrappingZones() const { return _wrappingZones; }
    // The state playing now, or nullptr before Activate.
    const FSM::EnemyState::BaseEnemyState* CurrentState() const { return _currentState; }

protected:
    // Shows the zone's progress through the animation driver.
    virtual void SendWrappingZoneProgress(TypeZone typeZone);
    void SwitchStateWhere(bool (*isKind)(const FSM::EnemyState::BaseEnemyState&)) override;

    // Finished zones that defeat an enemy.
    static constexpr int32_t MAX_ZONE_COUNT = 2;

    std::vector<Engine::Ref<WrappingZone>> _wrappingZones;  // set in the scene; one zone per type at most

private:
    void InitWrappingZone();
    void WrapReactStart();
    void WrapReactStop(TypeZone zone);
    void OnWrappingHandler(TypeZone zone);
    void CheckCanSee(TypeZone zone);
    bool IsDie() const;
    void Die();
    void DeactivateAllZones();
    void UnsubscribeZones();

    bool _isAlive = false;
    bool _isCanSee = false;
    Engine::Ref<BaseAnimationSwitcher> _animationSwitcher;  // set in the scene
    std::vector<std::unique_ptr<FSM::EnemyState::BaseEnemyState>> _allStates;
    FSM::EnemyState::BaseEnemyState* _currentState = nullptr;
    Engine::Ref<MoveController> _engine;
    Engine::Ref<Engine::Transform> _target;
    bool _subscribed = false;  // OnWrappingHandler is on the zones' completion events
};

}  // namespace Gameplay::Level::Character::Enemies
