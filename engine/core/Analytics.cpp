#include "engine/core/Analytics.h"

#include "engine/core/Runtime.h"

namespace Engine {

namespace {
uint64_t CurrentFrame() {
    const Runtime* runtime = Runtime::Current();
    return runtime ? runtime->FrameCount() : 0;
}
}  // namespace

void RecordingAnalytics::Initialize() {
    _initialized = true;
    _entries.push_back({Kind::SessionStart, {}, CurrentFrame()});
}

void RecordingAnalytics::RecordEvent(std::string_view name) {
    _entries.push_back({Kind::Event, std::string(name), CurrentFrame()});
}

int RecordingAnalytics::Count(Kind kind, std::string_view name) const {
    int count = 0;
    for (const Entry& entry : _entries)
        count += entry.kind == kind && (name.empty() || entry.name == name);
    return count;
}

AnalyticsSystem::AnalyticsSystem(Runtime&) {}

namespace Analytics {
void Initialize() { Runtime::Get().GetSystem<AnalyticsSystem>().Initialize(); }
void RecordEvent(std::string_view name) { Runtime::Get().GetSystem<AnalyticsSystem>().RecordEvent(name); }
}  // namespace Analytics

}  // namespace Engine
