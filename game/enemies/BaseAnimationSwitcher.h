#pragma once
// BaseAnimationSwitcher: the enemy's animation driver. The enemy never touches its animation
// controller; it tells the driver its moments (walk, wrap start and stop, a zone's progress, fall,
// punch) and the driver turns them into parameters of the Animator on its own object. Layer 1 of
// the controller carries the legs' reaction, layer 2 the hands'; the head has no layer of its own.

#include <functional>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/enemies/WrappingZone.h"

namespace Engine {
class Animator;
}

namespace Gameplay::Level::Character::Enemies {

class BaseAnimationSwitcher : public Engine::Component {
public:
    using TypeZone = Gameplay::Level::WrappingItem::WrappingZone::TypeZone;

    // Finds the Animator on this object and maps each zone type to its Affect operation.
    void OnCreate() override;

    // Shows a zone's progress (0..1) through the operation mapped to its type (an override when a
    // derived driver has one).
    void SetDamageProgress(TypeZone type, float progress);
    // "Legs" := progress, trigger "AffectLegs", layer 1 on.
    virtual void AffectLegs(float progress);
    // "Hands" := progress, trigger "AffectHands", layer 2 on.
    virtual void AffectHands(float progress);
    // "Head" := progress, trigger "AffectHead".
    virtual void AffectHead(float progress);
    // Trigger "Fall", layers 1 and 2 off.
    void Final();
    // "Wrapping" := true.
    void WrapReactStart();
    // "Wrapping" := false.
    void WrapReactStop();
    // Trigger "Walk".
    void Walk();
    // Trigger "Punch".
    void Punch();

protected:
    BaseAnimationSwitcher() = default;

    Engine::Ref<Engine::Animator> _animator;

private:
    static constexpr int LEGS_LAYER = 1;
    static constexpr int HANDS_LAYER = 2;

    std::map<TypeZone, std::function<void(float)>> _affectedActions;
};

}  // namespace Gameplay::Level::Character::Enemies
