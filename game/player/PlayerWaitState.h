#pragma once
// PlayerWaitState: the decision the machine passes through at every path point and after every
// wrap. Its start asks the scanner and switches on at once, to the attack state when the area the
// character stands in has a living enemy, otherwise to the next path point; it is never current for
// a frame. Input that reaches it is blocked.

#include "game/player/BasePlayerState.h"

namespace Gameplay::Level::Player {
class EnemyScanner;
}

namespace Gameplay::Level::FSM::PlayerState {

class PlayerWaitState final : public BasePlayerState {
public:
    // scanner: shared with the attack state; may be absent (the start then only stops the character).
    PlayerWaitState(Player::EnemyScanner* scanner, Engine::Ref<Character::MoveController> engine,
                    IPlayerContextSwitcher& context)
        : BasePlayerState(engine, context), _scanner(scanner) {}

    // Stops the character, then decides.
    void OnStart() override;
    // Drops the decision's two callbacks.
    void OnStop() override;
    // Logs "Player input is blocked!!!" for every record.
    void InputHandler(const Services::Input::InputData& inputData) override;
    void Die() override;
    void Catch() override;

private:
    void OnSwitchToAttackState();
    void OnSwitchToPlayerMove();

    Player::EnemyScanner* _scanner;
};

}  // namespace Gameplay::Level::FSM::PlayerState
