#pragma once
// BaseEnemyState: one state of an enemy's machine — waiting, moving or defeated. States are plain
// objects owned by their enemy; they see it through IEnemyContextSwitcher and drive its navigation
// agent through its MoveController.

#include "engine/core/Ref.h"
#include "game/enemies/IEnemyContextSwitcher.h"
#include "game/player/MoveController.h"

namespace Gameplay::Level::FSM::EnemyState {

class BaseEnemyState {
public:
    BaseEnemyState(Engine::Ref<Character::MoveController> engine, Character::Enemies::IEnemyContextSwitcher& context)
        : _engine(engine), _context(context) {}
    virtual ~BaseEnemyState() = default;
    BaseEnemyState(const BaseEnemyState&) = delete;
    BaseEnemyState& operator=(const BaseEnemyState&) = delete;

    virtual void OnStart() = 0;
    virtual void OnStop() = 0;
    // The enemy walks again.
    virtual void Move() = 0;
    // A wrap started on one of the enemy's zones (isDie: the enemy is beaten).
    virtual void TakeDamage(bool isDie) = 0;

protected:
    void StopEngine() {
        if (_engine) _engine->Stop();
    }

    Engine::Ref<Character::MoveController> _engine;  // absent when the enemy's object has none
    Character::Enemies::IEnemyContextSwitcher& _context;
};

}  // namespace Gameplay::Level::FSM::EnemyState
