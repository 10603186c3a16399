/*
 * Feeds scripted touches to the input system in step with the runtime: events due by the coming
 * frame are reported first, then that frame runs.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include "engine/core/Log.h"

namespace Engine {

HeadlessPlatform::HeadlessPlatform(Runtime& runtime, TouchScript script)
    : _runtime(runtime), _input(runtime.GetSystem<InputSystem>()), _script(std::move(script)) {}

bool HeadlessPlatform::Step() {
    const uint64_t frame = _runtime.FrameCount() + 1;
    // Events must be sorted by frame, since the loop stops at the first later one; _next only
    // advances, so none is handled twice.
    while (_next < _script.events.size() && _script.events[_next].frame <= frame) {
        const ScriptedTouch& t = _script.events[_next++];
        Vector2 position = t.position;
        if (!t.target.empty() && !(_resolver && _resolver(t.target, position))) {
            Log::Error("touch script: frame " + std::to_string(frame) + ": cannot touch '" + t.target +
                       "': no such object in view of the main camera");
            continue;
        }
        _input.Report(t.event, t.fingerId, position);
    }
    _runtime.Frame();
    return true;
}

}  // namespace Engine
