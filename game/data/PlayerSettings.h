#pragma once
// The player character's settings: its attack, its movement and its hands. Authored in the game
// settings asset; read-only during play. The defaults are those of a freshly made record.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"

namespace Services::Data::GameSettings {

class PlayerSettings {
public:
    class Attack {
    public:
        static void Describe(Engine::TypeBuilder<Attack>& type);
        // Longest distance of the tap ray that picks a zone to wrap, world units.
        float AttackDistance() const { return _attackDistance; }
        // Turning speed toward the target, degrees per second.
        float RotateSpeed() const { return _rotateSpeed; }
        // Angle in degrees above which the character still turns toward its target.
        float MinRotateAngle() const { return _minRotateAngle; }
        // Layers the tap ray can hit (bit n = layer n; 9 is layers 0 and 3).
        Engine::LayerMask WrappedLayer() const { return _wrappedLayer; }

    private:
        float _attackDistance = 18;
        float _rotateSpeed = 50;
        float _minRotateAngle = 5;
        Engine::LayerMask _wrappedLayer{9};
    };

    class Movement {
    public:
        static void Describe(Engine::TypeBuilder<Movement>& type);
        // Walking speed of the player's navigation agent, world units per second.
        float Speed() const { return _speed; }

    private:
        float _speed = 2;
    };

    class Hands {
    public:
        static void Describe(Engine::TypeBuilder<Hands>& type);
        // Seconds the hands spend at the zone wrapping it.
        float WrappingTime() const { return _wrappingTime; }
        // How far short of the zone's wrapping end point the hands stop, world units.
        float WrappingPointOffset() const { return _wrappingPointOffset; }
        // Seconds of each move of the hands, out and back.
        float MoveTime() const { return _moveTime; }

    private:
        float _wrappingTime = 1.5f;
        float _wrappingPointOffset = 1;
        float _moveTime = 1;
    };

    static void Describe(Engine::TypeBuilder<PlayerSettings>& type);
    const Attack& AttackSettings() const { return _attackSettins; }
    const Movement& MovementSettings() const { return _movementSettins; }
    const Hands& HandsSettings() const { return _handsSettins; }

private:
    Attack _attackSettins;
    Movement _movementSettins;
    Hands _handsSettins;
};

}  // namespace Services::Data::GameSettings
