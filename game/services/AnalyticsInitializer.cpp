/*
 * Starts the engine's analytics from the creation hook, so placing this component in a scene
 * switches it on.
 */
#include "game/services/AnalyticsInitializer.h"

#include "engine/content/TypeRegistry.h"
#include "engine/device/Analytics.h"

namespace Services::Analytics {

void AnalyticsInitializer::OnCreate() { Engine::Analytics::Initialize(); }

}  // namespace Services::Analytics

TAPEWISE_REGISTER_COMPONENT(Services::Analytics::AnalyticsInitializer);
