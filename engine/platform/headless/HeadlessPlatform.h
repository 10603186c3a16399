#pragma once
// HeadlessPlatform: drives a runtime without a window: fixed time step, touches from a script,
// nothing drawn, no waiting. Each Step() reports the script's events for the coming frame, then
// runs it; the screen keeps the screen system's fixed portrait size.

#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/device/Platform.h"
#include "engine/platform/headless/TouchScript.h"

namespace Engine {

class HeadlessPlatform final : public IPlatform {
public:
    // Turns a scripted touch's object name into the pixel where it shows now; false when it cannot.
    using TargetResolver = std::function<bool(const std::string& object, Vector2& pixel)>;

    HeadlessPlatform(Runtime& runtime, TouchScript script = {});
    // Without a resolver, touches aimed at objects are reported as errors and dropped.
    void SetTargetResolver(TargetResolver resolver) { _resolver = std::move(resolver); }

    // Runs one frame; always true.
    bool Step() override;
    // Frames run so far.
    uint64_t Frames() const { return _runtime.FrameCount(); }

private:
    Runtime& _runtime;
    InputSystem& _input;
    TouchScript _script;
    size_t _next = 0;
    TargetResolver _resolver;
};

}  // namespace Engine
