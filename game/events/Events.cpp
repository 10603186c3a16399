/*
 * Turns the fields of events that carry data into one line of text for the trace. The bus picks
 * these overloads by argument type over the empty template default, and calls them only while a
 * sink is set.
 */
#include "game/events/Events.h"

#include <cstdio>


namespace Services::Events {

namespace {
std::string Vec(const Engine::Vector3& v) {
    // snprintf cuts off what does not fit, so huge components shorten the text instead of
    // overrunning the buffer.
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", double(v.x), double(v.y), double(v.z));
    return text;
}
}  // namespace

std::string EventPayloadText(const SaveMoneyEvent& evt) {
    return "CurrentSum=" + std::to_string(evt.CurrentSum) + " StartSum=" + std::to_string(evt.StartSum);
}

std::string EventPayloadText(const PlayerTouchInputDataEvent& evt) {
    static const char* const STATES[] = {"None", "Start", "Continue", "End"};
    const auto& d = evt.Data;
    char distance[32];
    std::snprintf(distance, sizeof distance, "%.2f", double(d.Distance()));
    // The mask keeps the index within the four names: End is 3 and stays 3, while a stray 4 would
    // read as None.
    return std::string("State=") + STATES[int(d.State()) & 3] + " StartPoint=" + Vec(d.StartPoint()) +
           " EndPoint=" + Vec(d.EndPoint()) + " Direction=" + Vec(d.Direction()) + " Distance=" + distance;
}

std::string EventPayloadText(const BossTakeDamageEvent& evt) {
    char text[64];
    std::snprintf(text, sizeof text, "Health=%.7g IsDone=%s", double(evt.Health), evt.IsDone ? "true" : "false");
    return text;
}

std::string EventPayloadText(const ClearAreaFromEnemyEvent& evt) {
    return std::string("Container=") + (evt.Container.IsValid() ? "set" : "none");
}

std::string EventPayloadText(const PlayVibroEvent& evt) { return "Type=" + std::to_string(int(evt.Type)); }

}  // namespace Services::Events
