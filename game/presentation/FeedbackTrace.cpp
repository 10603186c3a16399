/*
 * Keeps one sink and its context in file-wide variables; a later SetSink replaces both, and with a
 * null sink Report does nothing.
 */
#include "game/presentation/FeedbackTrace.h"

namespace Presentation::FeedbackTrace {

namespace {
Sink s_sink = nullptr;
void* s_context = nullptr;
}  // namespace

void SetSink(Sink sink, void* context) {
    s_sink = sink;
    s_context = context;
}

bool IsOn() { return s_sink != nullptr; }

void Report(std::string_view kind, const Engine::GameObject* object, std::string_view detail) {
    if (s_sink) s_sink(s_context, kind, object, detail);
}

}  // namespace Presentation::FeedbackTrace
