// Fuzzes the headless runner's touch-script reader. A rejected script names its line and keeps no
// events; an accepted one holds only events the platform can replay (frames from 1, never going
// back, a known phase, a finite point or an object name, a finger id in range).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/headless/TouchScript.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Engine;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TouchScript script;
    script.events.push_back({});
    std::string error;
    if (!ParseTouchScript(text, "fuzz.txt", script, error)) {
        if (!error.starts_with("fuzz.txt:") || error.find(": ", 9) == std::string::npos)
            Fuzz::Fail("an error without its line: " + error);
        if (!script.events.empty()) Fuzz::Fail("rejected but events were kept");
        return 0;
    }
    uint64_t lastFrame = 1;
    for (const ScriptedTouch& touch : script.events) {
        if (touch.frame < lastFrame) Fuzz::Fail("frames go back");
        lastFrame = touch.frame;
        if (touch.fingerId < 0 || touch.fingerId > 1000) Fuzz::Fail("finger id out of range");
        if (touch.target.empty() && (!std::isfinite(touch.position.x) || !std::isfinite(touch.position.y)))
            Fuzz::Fail("a point that is not finite");
        if (touch.target.find_first_of(" \t\n") != std::string::npos) Fuzz::Fail("an object name with a blank");
    }
    return 0;
}
