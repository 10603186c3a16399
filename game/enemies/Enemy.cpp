/*
 * Connects an enemy's body zones to its animation driver and its movement states. Init wires the
 * zones and builds the states but enters none; Activate then enters the waiting state and asks it
 * to move. From there a wrap's start goes to the current state as damage, its stop only updates
 * the animation, and a finished zone leads either to death or back to walking. _currentState
 * points into _allStates, which owns the states.
 */
#include "game/enemies/Enemy.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/enemies/BaseAnimationSwitcher.h"
#include "game/enemies/DefeatedEnemyState.h"
#include "game/enemies/MoveEnemyState.h"
#include "game/enemies/WaitEnemyState.h"
#include "game/events/EventBus.h"
#include "game/events/Events.h"
#include "game/player/MoveController.h"

namespace Gameplay::Level::Character::Enemies {

using namespace FSM::EnemyState;

void Enemy::Describe(Engine::TypeBuilder<Enemy>& type) {
    type.Field("_wrappingZones", &Enemy::_wrappingZones).Field("_animationSwitcher", &Enemy::_animationSwitcher);
}

Enemy::Enemy() = default;
Enemy::~Enemy() = default;

void Enemy::OnDisable() { UnsubscribeZones(); }

void Enemy::OnDestroy() {
    if (_currentState) _currentState->OnStop();
    // A zone that outlives its enemy must not call back into it.
    for (const auto& zone : _wrappingZones)
        if (zone) zone->Init(nullptr, nullptr);
}

void Enemy::Init(Engine::Transform& player, const std::vector<Engine::Ref<Engine::Transform>>& rndPoints) {
    // Initialised again: the old states go, so their move must end first.
    if (_currentState) _currentState->OnStop();
    // Cleared before _allStates is emptied below, since it points to an object that vector owns
    // and would be left dangling.
    _currentState = nullptr;
    _target = &player;
    _engine = GetComponent<MoveController>();
    if (!_engine) Engine::Log::Error(GetGameObject().Name() + ": Enemy found no MoveController on its object, so it cannot walk");
    if (!_animationSwitcher) Engine::Log::Warning(GetGameObject().Name() + ": Enemy has no _animationSwitcher, so it shows nothing");
    InitWrappingZone();
    _allStates.clear();
    _allStates.push_back(std::make_unique<WaitEnemyState>(_engine, *this));
    _allStates.push_back(std::make_unique<MoveEnemyState>(rndPoints, _engine, *this));
    _allStates.push_back(std::make_unique<DefeatedEnemyState>(_engine, *this));
    _isAlive = true;
    _isCanSee = true;
}

void Enemy::Activate() {
    // An area that activates its enemies one by one may meet one already beaten: it stays down.
    if (!_isAlive) return;
    // Init leaves no current state, so one must be entered first or the Move inside StartWalk
    // would reach nothing.
    SwitchState<WaitEnemyState>();
    StartWalk();
}

void Enemy::StartWalk() {
    if (_animationSwitcher) _animationSwitcher->Walk();
    if (_currentState) _currentState->Move();
}

// Picks the first state that isKind accepts, stops the old one, then starts the new one. The
// pointer is updated before OnStart, so code run from there already sees the new state. With no
// match the old state is still stopped and none plays.
void Enemy::SwitchStateWhere(bool (*isKind)(const BaseEnemyState&)) {
    BaseEnemyState* found = nullptr;
    for (const auto& state : _allStates)
        if (isKind(*state)) {
            found = state.get();
            break;
        }
    if (_currentState) _currentState->OnStop();
    _currentState = found;
    if (_currentState) _currentState->OnStart();
}

void Enemy::ArriveDestination() {
    Services::Events::EventBus<Services::Events::EnemyReachedPlayerEvent>::RaiseRegistrationInfo({});
    if (_animationSwitcher) _animationSwitcher->Punch();
}

void Enemy::InitWrappingZone() {
    // Drops any earlier subscription so that a second Init does not leave the handler registered
    // twice and run each completion twice.
    UnsubscribeZones();
    for (const auto& zone : _wrappingZones) {
        if (!zone) continue;
        zone->Init([this] { WrapReactStart(); }, [this](TypeZone type) { WrapReactStop(type); });
        zone->OnWrappingEvent().Add(this, &Enemy::OnWrappingHandler);
    }
    _subscribed = true;
}

void Enemy::UnsubscribeZones() {
    // The flag makes this harmless before Init and when called repeatedly.
    if (!_subscribed) return;
    for (const auto& zone : _wrappingZones)
        if (zone) zone->OnWrappingEvent().Remove(this, &Enemy::OnWrappingHandler);
    _subscribed = false;
}

void Enemy::WrapReactStart() {
    // Before Activate there is no state to stop; the wrap still shows.
    if (_currentState) _currentState->TakeDamage(false);
    if (_animationSwitcher) _animationSwitcher->WrapReactStart();
}

void Enemy::WrapReactStop(TypeZone zone) {
    if (_animationSwitcher) _animationSwitcher->WrapReactStop();
    SendWrappingZoneProgress(zone);
}

// The progress goes out before the death check because Die ends in Final, which lowers the
// animation layers that a later report would raise again.
void Enemy::OnWrappingHandler(TypeZone zone) {
    CheckCanSee(zone);
    SendWrappingZoneProgress(zone);
    if (IsDie()) Die();
    else StartWalk();
}

void Enemy::CheckCanSee(TypeZone zone) {
    // Works as a latch: once the head has cleared it, finishing the legs or hands cannot set it
    // back.
    if (_isCanSee) _isCanSee = zone != TypeZone::HEAD;
}

// Counts finished zones afresh on each call. Legs alone give 1, below MAX_ZONE_COUNT, so the enemy
// walks on; legs and hands give 2 and it is beaten.
bool Enemy::IsDie() const {
    int32_t finished = 0;
    for (const auto& zone : _wrappingZones)
        if (zone && zone->IsWrapping()) ++finished;
    return finished >= MAX_ZONE_COUNT;
}

void Enemy::Die() {
    _isAlive = false;
    if (_animationSwitcher) _animationSwitcher->Final();
    DeactivateAllZones();
}

void Enemy::DeactivateAllZones() {
    for (const auto& zone : _wrappingZones)
        if (zone) zone->Deactivate();
}

void Enemy::SendWrappingZoneProgress(TypeZone typeZone) {
    for (const auto& zone : _wrappingZones)
        if (zone && zone->Type() == typeZone) {
            if (_animationSwitcher) _animationSwitcher->SetDamageProgress(typeZone, zone->Progress());
            // Only the first zone of the type is reported; a type without a zone reports nothing.
            return;
        }
}

}  // namespace Gameplay::Level::Character::Enemies

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::Character::Enemies::Enemy);
