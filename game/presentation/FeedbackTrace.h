#pragma once
// FeedbackTrace: lets a tool see every piece of feedback the presentation gives (the headless
// runner's --trace): its kind ("mark", "accepted", "refused", ...), the object it concerns (a
// zone, an enemy, an area; may be none) and a detail (a reason, a screen point). Off by default;
// when off, reporting costs one test of a pointer and builds no text.

#include <string_view>

namespace Engine {
class GameObject;
}

namespace Presentation::FeedbackTrace {

using Sink = void (*)(void* context, std::string_view kind, const Engine::GameObject* object, std::string_view detail);
void SetSink(Sink sink, void* context);
bool IsOn();
void Report(std::string_view kind, const Engine::GameObject* object, std::string_view detail = {});

}  // namespace Presentation::FeedbackTrace
