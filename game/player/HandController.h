#pragma once
// HandController: the character's hands. One Wrap moves them in a straight line toward a target's
// end point, stopping WrappingPointOffset short of it, holds them there for WrappingTime while the
// tape is wound, and brings them back to where they started, reporting the arrival, the end of the
// winding and the return. The hands keep nothing between wraps.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenCallback.h"
#include "game/data/PlayerSettings.h"

namespace Engine {
class Animator;
}

namespace Gameplay::Level::Character::Player {

class HandController : public Engine::Component {
public:
    // Scene field: _animator (the hands' animations, with the trigger "Wrap").
    static void Describe(Engine::TypeBuilder<HandController>& type);

    void Init(const Services::Data::GameSettings::PlayerSettings::Hands& settings) { _settings = settings; }

    // Plays one wrap sequence on the hands' transform and returns at once. The callbacks (each may
    // be empty) run from the frame loop's tween step MoveTime, MoveTime + WrappingTime and
    // 2 x MoveTime + WrappingTime seconds after the call. The hands return to the world position
    // they had at the call.
    void Wrap(const Engine::Vector3& endPoint, Engine::TweenCallback startWrapCallback,
              Engine::TweenCallback endWrapCallback, Engine::TweenCallback onReturnCallback);

    // Sets the trigger "Wrap" on the hands' animator.
    void FastenTape();

    const Services::Data::GameSettings::PlayerSettings::Hands& Settings() const { return _settings; }

private:
    // The point offset short of endPoint on the line from startPoint: never past the end point,
    // never behind the start.
    static Engine::Vector3 GetPointWithOffset(const Engine::Vector3& startPoint, const Engine::Vector3& endPoint,
                                              float offset);

    Engine::Ref<Engine::Animator> _animator;
    Services::Data::GameSettings::PlayerSettings::Hands _settings;
};

}  // namespace Gameplay::Level::Character::Player
