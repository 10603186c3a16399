/*
 * Offers one method by name to the cut scene's end binding and turns each call into a bus event,
 * keeping no state between calls.
 */
#include "game/level/TimelineProvider.h"

#include "engine/content/TypeRegistry.h"

#include "game/events/Events.h"

namespace Gameplay::Level::CadScene {

void TimelineProvider::Describe(Engine::TypeBuilder<TimelineProvider>& type) {
    type.Method("OnStopCadScene", &TimelineProvider::OnStopCadScene);
}

void TimelineProvider::OnStopCadScene() {
    Services::Events::EventBus<Services::Events::EndCadSceneEvent>::RaiseRegistrationInfo({});
}

}  // namespace Gameplay::Level::CadScene

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::CadScene::TimelineProvider);
