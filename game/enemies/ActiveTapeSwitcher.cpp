/*
 * Shows one of two renderers, or neither, by enabling and disabling them. The three bindable
 * methods differ only in the pair of flags they hand to Show.
 */
#include "game/enemies/ActiveTapeSwitcher.h"

#include "engine/content/TypeRegistry.h"

namespace Gameplay::Level::Character::Enemies {

void ActiveTapeSwitcher::Describe(Engine::TypeBuilder<ActiveTapeSwitcher>& type) {
    type.Field("tapeActive", &ActiveTapeSwitcher::tapeActive)
        .Field("tapeStatic", &ActiveTapeSwitcher::tapeStatic)
        .Method("TapeShow", &ActiveTapeSwitcher::TapeShow)
        .Method("TapeResetDefault", &ActiveTapeSwitcher::TapeResetDefault)
        .Method("TapeHide", &ActiveTapeSwitcher::TapeHide);
}

void ActiveTapeSwitcher::TapeShow() { Show(true, false); }

void ActiveTapeSwitcher::TapeResetDefault() { Show(false, true); }

void ActiveTapeSwitcher::TapeHide() { Show(false, false); }

// Both flags are written on each call, so the outcome does not depend on what was shown before. An
// unset renderer is skipped and the other still switches.
void ActiveTapeSwitcher::Show(bool active, bool still) {
    if (tapeActive) tapeActive->SetEnabled(active);
    if (tapeStatic) tapeStatic->SetEnabled(still);
}

}  // namespace Gameplay::Level::Character::Enemies

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::Character::Enemies::ActiveTapeSwitcher);
