#pragma once
// EventTrace: lets a tool see every raise on the event bus (the headless runner's --events flag),
// with the event's type name and its payload as text. Off by default; when off a raise pays one
// test of a flag. The bus's behaviour does not change either way.

#include <string>
#include <string_view>

#include "engine/core/TypeName.h"

namespace Services::Events {

namespace EventTrace {
using Sink = void (*)(void* context, std::string_view eventType, const std::string& payload);
void SetSink(Sink sink, void* context);
void Raised(std::string_view eventType, const std::string& payload);

namespace Detail {
inline Sink s_sink = nullptr;
inline void* s_context = nullptr;
}  // namespace Detail
// Inline: a raise with tracing off calls nothing out of line.
inline bool IsOn() { return Detail::s_sink != nullptr; }
}  // namespace EventTrace

// The short type name of an event ("GameCompletedEvent").
template <class T>
std::string_view EventTypeName() {
    std::string_view name = Engine::TypeNameOf<T>();
    const size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The payload of an event as text; events without a payload give "". Events with fields overload
// this next to their definition.
template <class T>
std::string EventPayloadText(const T&) {
    return {};
}

}  // namespace Services::Events
