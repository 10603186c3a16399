#include "game/events/EventTrace.h"

namespace Services::Events::EventTrace {

namespace {
Sink s_sink = nullptr;
void* s_context = nullptr;
}  // namespace

void SetSink(Sink sink, void* context) {
    s_sink = sink;
    s_context = context;
}

bool IsOn() { return s_sink != nullptr; }

void Raised(std::string_view eventType, const std::string& payload) {
    if (s_sink) s_sink(s_context, eventType, payload);
}

}  // namespace Services::Events::EventTrace
