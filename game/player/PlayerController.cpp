#include "game/player/PlayerController.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyContainer.h"
#include "game/player/HandController.h"
#include "game/player/MoveController.h"
#include "game/player/PlayerAttackState.h"
#include "game/player/PlayerCaughtState.h"
#include "game/player/PlayerDieState.h"
#include "game/player/PlayerMoveToNextPointState.h"
#include "game/player/PlayerWaitState.h"

namespace Gameplay::Level::Character::Player {

using namespace Services::Events;
using namespace FSM::PlayerState;

void PlayerController::Describe(Engine::TypeBuilder<PlayerController>& type) {
    type.Field("_handController", &PlayerController::_handController)
        .Field("_pathRoot", &PlayerController::_pathRoot)
        .Field("_dieLookPoint", &PlayerController::_dieLookPoint);
}

void PlayerController::OnCreate() {
    if (auto* body = GetComponent<Engine::Rigidbody>()) body->SetIsKinematic(true);
}

void PlayerController::Init(const Services::Data::GameSettings::PlayerSettings& configPlayerSettings) {
    // A second Init (not done by the level flow) starts over instead of doubling the listeners.
    if (_subscribed) Unsubscribe();
    if (_currentState) _currentState->OnStop();
    _currentState = nullptr;

    _playerSettings = configPlayerSettings;
    // Without a MoveController the character stands still and without a path root the path is
    // empty, both plain to see; without hands every tap would be dropped with nothing to show why.
    _engine = GetComponent<MoveController>();
    if (_engine) _engine->SetSpeed(_playerSettings.MovementSettings().Speed());
    _scanner = std::make_unique<Level::Player::EnemyScanner>();
    if (_handController) _handController->Init(_playerSettings.HandsSettings());
    else Engine::Log::Warning(GetGameObject().Name() + ": PlayerController has no _handController, so every tap is dropped");
    InitFSM();
    Subscribe();
}

void PlayerController::InitFSM() {
    std::vector<std::unique_ptr<BasePlayerState>> states;
    states.push_back(std::make_unique<PlayerWaitState>(_scanner.get(), _engine, *this));
    states.push_back(std::make_unique<PlayerAttackState>(_playerSettings.AttackSettings(), _scanner.get(),
                                                         _handController, _engine, *this));
    states.push_back(std::make_unique<PlayerMoveToNextPointState>(_pathRoot.Get(), _engine, *this));
    states.push_back(std::make_unique<PlayerCaughtState>(_engine, *this));
    states.push_back(std::make_unique<PlayerDieState>(_engine, *this));
    _allStates = std::move(states);
    SwitchState<PlayerWaitState>();
}

void PlayerController::SwitchStateTo(StateTest isWanted) {
    BasePlayerState* found = nullptr;
    for (const auto& state : _allStates)
        if (isWanted(*state)) {
            found = state.get();
            break;
        }
    if (_currentState) _currentState->OnStop();
    // Set before OnStart: a state that switches again from its own start stops the right state,
    // and nothing here runs after that inner switch.
    _currentState = found;
    if (found) found->OnStart();
}

void PlayerController::Subscribe() {
    EventBus<PlayerTouchInputDataEvent>::AddListener(this, &PlayerController::OnInputHandler, false);
    EventBus<StartCadSceneEvent>::AddListener(this, &PlayerController::StartCadSceneHandler, false);
    EventBus<EndCadSceneEvent>::AddListener(this, &PlayerController::EndCadSceneHandler, false);
    EventBus<GameLoseEvent>::AddListener(this, &PlayerController::OnLoseHandler, false);
    EventBus<EnemyPunchEvent>::AddListener(this, &PlayerController::OnPunchHandler, false);
    _subscribed = true;
}

void PlayerController::Unsubscribe() {
    EventBus<PlayerTouchInputDataEvent>::RemoveListener(this, &PlayerController::OnInputHandler);
    EventBus<StartCadSceneEvent>::RemoveListener(this, &PlayerController::StartCadSceneHandler);
    EventBus<EndCadSceneEvent>::RemoveListener(this, &PlayerController::EndCadSceneHandler);
    EventBus<GameLoseEvent>::RemoveListener(this, &PlayerController::OnLoseHandler);
    EventBus<EnemyPunchEvent>::RemoveListener(this, &PlayerController::OnPunchHandler);
    _subscribed = false;
}

void PlayerController::OnDestroy() {
    if (_subscribed) Unsubscribe();
    // Cancels the current state's routine (the scheduler drops it with this component anyway).
    if (_currentState) _currentState->OnStop();
    _currentState = nullptr;
}

void PlayerController::OnTriggerEnter(Engine::Collider& other) {
    if (!_scanner) return;
    if (auto* container = other.GetGameObject().GetComponent<Enemies::EnemyContainer>()) _scanner->SetContainer(*container);
}

void PlayerController::OnTriggerExit(Engine::Collider& other) {
    if (!_scanner) return;
    // Whichever area is left, the scanner forgets the one it had.
    if (other.GetGameObject().GetComponent<Enemies::EnemyContainer>()) _scanner->Clear();
}

void PlayerController::OnInputHandler(const PlayerTouchInputDataEvent& evt) {
    if (_currentState) _currentState->InputHandler(evt.Data);
}

void PlayerController::StartCadSceneHandler(const StartCadSceneEvent&) {
    // Only the speed: the state, the destination and the state's routine go on.
    if (_engine) _engine->SetSpeed(0);
}

void PlayerController::EndCadSceneHandler(const EndCadSceneEvent&) {
    if (_engine) _engine->SetSpeed(_playerSettings.MovementSettings().Speed());
}

void PlayerController::OnLoseHandler(const GameLoseEvent&) {
    if (_currentState) _currentState->Catch();
}

void PlayerController::OnPunchHandler(const EnemyPunchEvent&) {
    if (_currentState) _currentState->Die();
}

}  // namespace Gameplay::Level::Character::Player

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::Character::Player::PlayerController);
