#pragma once
// PlayerController: the component on the player character. It owns the player's state machine
// (wait, attack, move to the next point, caught, dead), the enemy scanner and the link to the
// movement controller and the hands. The game process hands it the player settings once per level
// (Init); from then on it runs by itself: it passes five kinds of bus events to the current state
// and tells the scanner, from trigger contacts, which enemy area the character stands in.
//
// The character's object also carries a Rigidbody (made kinematic on creation: physics never moves
// the character, but its trigger contacts are reported), a collider, a NavAgent and the
// MoveController.

#include <memory>
#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/data/PlayerSettings.h"
#include "game/events/Events.h"
#include "game/player/BasePlayerState.h"
#include "game/player/EnemyScanner.h"
#include "game/player/IPlayerContextSwitcher.h"

namespace Gameplay::Level::Character {
class MoveController;
}

namespace Gameplay::Level::Character::Player {

class HandController;

class PlayerController : public Engine::Component, public FSM::PlayerState::IPlayerContextSwitcher {
public:
    // Scene fields: _handController, _pathRoot (its direct children are the path's points, in
    // child order), _dieLookPoint.
    static void Describe(Engine::TypeBuilder<PlayerController>& type);

    void OnCreate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    // Once per level, from the game process: keeps the settings, finds the MoveController, sets the
    // walking speed, initialises the hands, builds and starts the machine (in the wait state, which
    // sets off toward the first point) and subscribes to the bus.
    void Init(const Services::Data::GameSettings::PlayerSettings& configPlayerSettings);

    Engine::Transform& AgentTransform() override { return GetTransform(); }
    const Engine::Object& RoutineOwner() const override { return *this; }
    // What the camera looks at once the player is dead.
    Engine::Transform* DieLookPoint() const { return _dieLookPoint.Get(); }
    // The path's root (its direct children are the points), or nullptr when it is not set.
    Engine::Transform* PathRoot() const { return _pathRoot.Get(); }
    // The hands that wrap, or nullptr when they are not set (then no tap starts a wrap).
    HandController* Hands() const { return _handController.Get(); }

    // The running state; nullptr before Init.
    const FSM::PlayerState::BasePlayerState* CurrentState() const { return _currentState; }
    const Level::Player::EnemyScanner* Scanner() const { return _scanner.get(); }
    // The settings Init was given (the construction defaults before it).
    const Services::Data::GameSettings::PlayerSettings& Settings() const { return _playerSettings; }

protected:
    void SwitchStateTo(StateTest isWanted) override;

private:
    void InitFSM();
    void Subscribe();
    void Unsubscribe();

    void OnInputHandler(const Services::Events::PlayerTouchInputDataEvent& evt);
    void StartCadSceneHandler(const Services::Events::StartCadSceneEvent& evt);
    void EndCadSceneHandler(const Services::Events::EndCadSceneEvent& evt);
    void OnLoseHandler(const Services::Events::GameLoseEvent& evt);
    void OnPunchHandler(const Services::Events::EnemyPunchEvent& evt);

    Engine::Ref<HandController> _handController;
    Engine::Ref<Engine::Transform> _pathRoot;
    Engine::Ref<Engine::Transform> _dieLookPoint;
    Engine::Ref<MoveController> _engine;
    std::unique_ptr<Level::Player::EnemyScanner> _scanner;
    Services::Data::GameSettings::PlayerSettings _playerSettings;
    std::vector<std::unique_ptr<FSM::PlayerState::BasePlayerState>> _allStates;
    FSM::PlayerState::BasePlayerState* _currentState = nullptr;
    bool _subscribed = false;
};

}  // namespace Gameplay::Level::Character::Player
