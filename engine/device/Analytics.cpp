/*
 * Passes game code's analytics calls to the running engine's AnalyticsSystem, looked up anew on
 * each call, so a back end set later receives the calls that follow.
 */
#include "engine/device/Analytics.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

AbsentAnalytics::AbsentAnalytics(std::string_view platform) {
    Log::Message(std::string(platform) + " has no analytics service: analytics events are not sent");
}

AnalyticsSystem::AnalyticsSystem(Runtime&) {}

namespace Analytics {
void Initialize() { Runtime::Get().GetSystem<AnalyticsSystem>().Initialize(); }
void RecordEvent(std::string_view name) { Runtime::Get().GetSystem<AnalyticsSystem>().RecordEvent(name); }
}  // namespace Analytics

}  // namespace Engine
