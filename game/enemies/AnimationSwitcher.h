#pragma once
// AnimationSwitcher: the enemy's animation driver with visible ropes. Each zone report shows a rope
// stage on the body as the zone's progress grows: the first stage up to half, the second above it
// (the legs have one rope, shown above half). Ropes are only ever shown, never hidden again.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/enemies/BaseAnimationSwitcher.h"

namespace Gameplay::Level::Character::Enemies {

class AnimationSwitcher : public BaseAnimationSwitcher {
public:
    static void Describe(Engine::TypeBuilder<AnimationSwitcher>& type);

    AnimationSwitcher() = default;

    // The base reaction, then _ropeLegs when progress > 0.5.
    void AffectLegs(float progress) override;
    // The base reaction, then _ropeHands1 up to 0.5, _ropeHands2 above.
    void AffectHands(float progress) override;
    // The base reaction, then _ropeHead1 up to 0.5, _ropeHead2 above.
    void AffectHead(float progress) override;

private:
    static void Show(const Engine::Ref<Engine::GameObject>& rope);

    // Scene objects, inactive until shown.
    Engine::Ref<Engine::GameObject> _ropeLegs;
    Engine::Ref<Engine::GameObject> _ropeHands1;
    Engine::Ref<Engine::GameObject> _ropeHands2;
    Engine::Ref<Engine::GameObject> _ropeHead1;
    Engine::Ref<Engine::GameObject> _ropeHead2;
};

}  // namespace Gameplay::Level::Character::Enemies
