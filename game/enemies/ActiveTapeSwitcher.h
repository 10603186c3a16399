#pragma once
// ActiveTapeSwitcher: swaps a tape between its moving look and its static look. Only content calls
// it (animation events bound to its three methods).

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace Gameplay::Level::Character::Enemies {

class ActiveTapeSwitcher : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ActiveTapeSwitcher>& type);

    // tapeActive on, tapeStatic off.
    void TapeShow();
    // tapeActive off, tapeStatic on.
    void TapeResetDefault();
    // Both off.
    void TapeHide();

    // Set in the scene.
    Engine::Ref<Engine::MeshRenderer> tapeActive;
    Engine::Ref<Engine::MeshRenderer> tapeStatic;

private:
    void Show(bool active, bool still);
};

}  // namespace Gameplay::Level::Character::Enemies
