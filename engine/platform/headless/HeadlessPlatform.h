#pragma once
// HeadlessPlatform: drives a runtime without a window: fixed time step, touches from a script,
// nothing drawn. Each Step() reports the script's events for the coming frame, then runs it.

#include <cstddef>

#include "engine/core/Runtime.h"
#include "engine/platform/headless/TouchScript.h"

namespace Engine {

class HeadlessPlatform {
public:
    HeadlessPlatform(Runtime& runtime, TouchScript script = {});

    // Runs one frame.
    void Step();
    // Frames run so far.
    uint64_t Frames() const { return _runtime.FrameCount(); }

private:
    Runtime& _runtime;
    InputSystem& _input;
    TouchScript _script;
    size_t _next = 0;
};

}  // namespace Engine
