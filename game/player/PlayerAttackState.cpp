#include "game/player/PlayerAttackState.h"

#include "engine/async/RoutineScheduler.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "game/events/Events.h"
#include "game/player/EnemyScanner.h"
#include "game/player/HandController.h"
#include "game/player/PlayerCaughtState.h"
#include "game/player/PlayerDieState.h"
#include "game/player/PlayerWaitState.h"

namespace Gameplay::Level::FSM::PlayerState {

using Services::Events::EventBus;

PlayerAttackState::PlayerAttackState(const Services::Data::GameSettings::PlayerSettings::Attack& settings,
                                     Player::EnemyScanner* scanner,
                                     Engine::Ref<Character::Player::HandController> handController,
                                     Engine::Ref<Character::MoveController> engine, IPlayerContextSwitcher& context)
    : BasePlayerState(engine, context),
      _settings(settings),
      _scanner(scanner),
      _handController(handController),
      _mainCamera(Engine::Camera::Main()) {}

PlayerAttackState::~PlayerAttackState() {
    // A wrap still out must not come back to a state that is gone.
    if (_visit) _visit->Cancel();
}

void PlayerAttackState::OnStart() {
    _visit.emplace();
    _isAttack = false;
    if (_engine) _engine->Stop();
    std::optional<Player::ActiveEnemyPositions> positions;
    if (!_scanner || !_scanner->TryGetActiveEnemy(positions)) {
        PlayerWait();
        return;
    }
    _cts.emplace();
    Engine::StartRoutine(_context.RoutineOwner(), RotateToNearTarget(*positions, _cts->Token()));
}

void PlayerAttackState::OnStop() {
    if (_visit) {
        _visit->Cancel();
        _visit->Dispose();
    }
    _visit.reset();
    if (_cts) {
        _cts->Cancel();
        _cts->Dispose();
    }
    _cts.reset();
}

void PlayerAttackState::InputHandler(const Services::Input::InputData& inputData) {
    if (inputData.State() != Services::Input::EInputState::Start || _isAttack) return;
    const Engine::Camera* camera = _mainCamera.Get();
    if (!camera) return;
    const Engine::Ray ray = camera->ScreenPointToRay({inputData.StartPoint().x, inputData.StartPoint().y});
    Engine::RaycastHit hit;
    // Zones are trigger volumes: the cast must report triggers.
    if (!Engine::Physics::Raycast(ray, _settings.AttackDistance(), _settings.WrappedLayer(),
                                  Engine::QueryTriggers::Collide, hit))
        return;
    // Only the collider's own object counts: a collider without a target in front of one blocks the tap.
    if (WrappingItem::IWrap* zone = hit.collider->GetGameObject().GetComponent<WrappingItem::IWrap>())
        WrapTargetZone(*zone);
}

void PlayerAttackState::Die() { _context.SwitchState<PlayerDieState>(); }

void PlayerAttackState::Catch() { _context.SwitchState<PlayerCaughtState>(); }

Engine::Routine PlayerAttackState::RotateToNearTarget(Player::ActiveEnemyPositions positions,
                                                      Engine::CancellationToken token) {
    Engine::Transform& agent = _context.AgentTransform();
    const Engine::Vector3 direction = positions.Any() ? GetMiddleDirection(agent.Position(), positions) : agent.Forward();
    // Fixed for the whole turn: enemies that walk on are not followed.
    const Engine::Quaternion target = Engine::Math::LookRotation(direction, Engine::Math::UP);
    while (!token.IsCancellationRequested()) {
        const float angle = Engine::Math::Angle(agent.Rotation(), target);
        if (!(angle > _settings.MinRotateAngle())) co_return;
        agent.SetRotation(Engine::Math::RotateTowards(agent.Rotation(), target,
                                                      _settings.RotateSpeed() * Engine::Time::DeltaTime()));
        co_await Engine::NextFrame();
    }
}

void PlayerAttackState::WrapTargetZone(WrappingItem::IWrap& zone) {
    if (zone.IsWrapping()) return;
    Engine::Ref<Character::Player::HandController> hands = _handController;
    // A character without hands cannot wrap: the tap is dropped and taps stay accepted. Taps reach
    // the state only during a visit, so the visit's source is there.
    if (!hands || !_visit) return;
    _isAttack = true;
    EventBus<Services::Events::PlayerStartWrap>::RaiseRegistrationInfo(Services::Events::PlayerStartWrap{});

    Engine::Ref<WrappingItem::IWrap> target(&zone);
    // The hands go where the end point is now; they do not follow a target that walks on.
    const Engine::Vector3 endPoint = zone.WrappingEndPoint().Position();
    Engine::CancellationToken visit = _visit->Token();
    hands->Wrap(
        endPoint,
        [hands, target] {
            if (hands) hands->FastenTape();
            if (target) target->StartWrap();
        },
        [target] {
            if (target) target->EndWrap();
            EventBus<Services::Events::PlayerStopWrap>::RaiseRegistrationInfo(Services::Events::PlayerStopWrap{});
        },
        // Only while the visit that accepted this wrap runs: a caught or dead player stays where it
        // is, and a state that is gone is never called.
        [this, visit] {
            if (!visit.IsCancellationRequested()) PlayerWait();
        });
}

void PlayerAttackState::PlayerWait() { _context.SwitchState<PlayerWaitState>(); }

}  // namespace Gameplay::Level::FSM::PlayerState
