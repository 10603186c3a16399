#pragma once
// VibroFXController: turns haptic requests on the bus (PlayVibroEvent) into the phone's haptic
// impulses, one per request; a type outside VibrationType is ignored. Listens from creation to
// destruction.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "game/events/Events.h"

namespace Services::FX {

class VibroFXController : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<VibroFXController>&) {}

    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnPlayVibroHandler(const Services::Events::PlayVibroEvent& evt);
};

}  // namespace Services::FX
