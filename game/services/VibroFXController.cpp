/*
 * Connects PlayVibroEvent on the event bus to the engine's haptics. The handler keeps no state and
 * maps each vibration type to one impulse.
 */
#include "game/services/VibroFXController.h"

#include "engine/content/TypeRegistry.h"
#include "engine/device/Haptics.h"

namespace Services::FX {

using namespace Services::Events;

void VibroFXController::OnCreate() {
    EventBus<PlayVibroEvent>::AddListener(this, &VibroFXController::OnPlayVibroHandler, false);
}

// Must name the same object and method as the AddListener call, so that the bus does not keep an
// entry for a destroyed component.
void VibroFXController::OnDestroy() {
    EventBus<PlayVibroEvent>::RemoveListener(this, &VibroFXController::OnPlayVibroHandler);
}

// A type added to VibrationType needs its own case here; until then it falls to the default and
// plays nothing.
void VibroFXController::OnPlayVibroHandler(const PlayVibroEvent& evt) {
    switch (evt.Type) {
        case VibrationType::SELECTION: Engine::Haptics::Play(Engine::HapticImpulse::Selection); break;
        case VibrationType::LIGHT: Engine::Haptics::Play(Engine::HapticImpulse::Light); break;
        case VibrationType::MEDIUM: Engine::Haptics::Play(Engine::HapticImpulse::Medium); break;
        case VibrationType::HEAVY: Engine::Haptics::Play(Engine::HapticImpulse::Heavy); break;
        // A value cast from outside the enumeration asks for nothing.
        default: break;
    }
}

}  // namespace Services::FX

TAPEWISE_REGISTER_COMPONENT(Services::FX::VibroFXController);
