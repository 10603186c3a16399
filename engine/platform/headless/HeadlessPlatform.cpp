#include "engine/platform/headless/HeadlessPlatform.h"

namespace Engine {

HeadlessPlatform::HeadlessPlatform(Runtime& runtime, TouchScript script)
    : _runtime(runtime), _input(runtime.GetSystem<InputSystem>()), _script(std::move(script)) {}

void HeadlessPlatform::Step() {
    const uint64_t frame = _runtime.FrameCount() + 1;
    while (_next < _script.events.size() && _script.events[_next].frame <= frame) {
        const ScriptedTouch& t = _script.events[_next++];
        _input.Report(t.event, t.fingerId, t.position);
    }
    _runtime.Frame();
}

}  // namespace Engine
