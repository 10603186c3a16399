#pragma once
// PlayerAttackState: the character stands in an area with living enemies. On entry it stops and
// turns, at RotateSpeed degrees per second, toward the weighted middle of the living enemies. A tap
// is cast as a ray from the main camera against WrappedLayer, up to AttackDistance; when the
// nearest collider hit carries a target (IWrap) that still takes tape, the hands wrap it once and
// come back, and the machine decides again through the wait state. One wrap per visit: taps are
// ignored from the accepted one until the state is entered again.
//
// A wrap whose hands are still out when the visit ends (the player is caught or hit) still runs its
// steps on the target and raises PlayerStopWrap, so the target and the camera stay consistent, but
// its return no longer asks for the wait state: a caught or dead player never walks or attacks again.

#include <optional>

#include "engine/async/Cancellation.h"
#include "engine/async/Routine.h"
#include "engine/core/Math.h"
#include "game/data/PlayerSettings.h"
#include "game/enemies/IWrap.h"
#include "game/player/BasePlayerState.h"
#include "game/player/EnemyScanner.h"

namespace Gameplay::Level::Character::Player {
class HandController;
}

namespace Engine {
class Camera;
}

namespace Gameplay::Level::FSM::PlayerState {

class PlayerAttackState final : public BasePlayerState {
public:
    // Looks the main camera up once, now.
    PlayerAttackState(const Services::Data::GameSettings::PlayerSettings::Attack& settings, Player::EnemyScanner* scanner,
                      Engine::Ref<Character::Player::HandController> handController,
                      Engine::Ref<Character::MoveController> engine, IPlayerContextSwitcher& context);

    // Stops the character and turns it toward the living enemies, or goes back to the wait state
    // when none is left.
    void OnStart() override;
    // Cancels the turn.
    void OnStop() override;
    // A Start record may start a wrap (one ray cast).
    void InputHandler(const Services::Input::InputData& inputData) override;
    void Die() override;
    void Catch() override;
    ~PlayerAttackState() override;

    // Set from an accepted tap until the state is entered again.
    bool IsAttack() const { return _isAttack; }

    // The direction the turn aims at: (2 d1 + d2 + ... + dn) / (n + 1), di the unit vector from
    // position to the i-th of positions (zero when they coincide), so the first enemy weighs twice;
    // the zero vector for no positions. Not normalised; height differences count. Positions is
    // anything with ForEach(f) calling f(const Vector3&) in order (ActiveEnemyPositions).
    template <class Positions>
    static Engine::Vector3 GetMiddleDirection(const Engine::Vector3& position, const Positions& positions) {
        Engine::Vector3 m{0};
        int n = 0;
        positions.ForEach([&](const Engine::Vector3& q) {
            const Engine::Vector3 d = UnitOrZero(q - position);
            if (n == 0) m = d;
            m += d;
            ++n;
        });
        return n > 0 ? m / float(n + 1) : m;
    }

private:
    static Engine::Vector3 UnitOrZero(const Engine::Vector3& v) {
        const float length = glm::length(v);
        return length > 0 ? v / length : Engine::Vector3(0);
    }
    // The turn: the target rotation is fixed at the start; once per frame the character turns toward
    // it by at most RotateSpeed x delta time degrees until it is within MinRotateAngle.
    Engine::Routine RotateToNearTarget(Player::ActiveEnemyPositions positions, Engine::CancellationToken token);
    void WrapTargetZone(WrappingItem::IWrap& zone);
    void PlayerWait();

    Services::Data::GameSettings::PlayerSettings::Attack _settings;
    Player::EnemyScanner* _scanner;
    Engine::Ref<Character::Player::HandController> _handController;
    Engine::Ref<Engine::Camera> _mainCamera;
    bool _isAttack = false;
    std::optional<Engine::CancellationSource> _cts;
    // One per visit, cancelled when the visit ends: a wrap's return tests it to know whether the
    // visit that accepted the wrap is still running.
    std::optional<Engine::CancellationSource> _visit;
};

}  // namespace Gameplay::Level::FSM::PlayerState
