/*
 * Keeps one process-wide sink and hands it each traced raise; setting a null sink turns tracing
 * off.
 */
#include "game/events/EventTrace.h"

namespace Services::Events::EventTrace {

void SetSink(Sink sink, void* context) {
    Detail::s_sink = sink;
    Detail::s_context = context;
}

void Raised(std::string_view eventType, const std::string& payload) {
    if (Detail::s_sink) Detail::s_sink(Detail::s_context, eventType, payload);
}

}  // namespace Services::Events::EventTrace
