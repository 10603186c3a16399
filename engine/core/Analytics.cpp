/*
 * Forwards the free analytics functions to the current Runtime's AnalyticsSystem, looked up on
 * each call.
 */
#include "engine/core/Analytics.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

void AbsentAnalytics::SayOnce() {
    // An empty _platform returns before _said is set, so a later call can still log.
    if (_said || _platform.empty()) return;
    _said = true;
    Log::Message(_platform + " has no analytics service: analytics events are not sent");
}

AnalyticsSystem::AnalyticsSystem(Runtime&) {}

namespace Analytics {
void Initialize() { Runtime::Get().GetSystem<AnalyticsSystem>().Initialize(); }
void RecordEvent(std::string_view name) { Runtime::Get().GetSystem<AnalyticsSystem>().RecordEvent(name); }
}  // namespace Analytics

}  // namespace Engine
