/*
 * Start logs a ready line naming the scene, and Update then turns each frame's touches into log
 * lines through a fixed-size buffer.
 */
#include "examples/components/TouchLogger.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Input.h"

namespace Examples {

void TouchLogger::Describe(Engine::TypeBuilder<TouchLogger>& type) { type.Field("_label", &TouchLogger::_label); }

void TouchLogger::Start() { Engine::Log::Message(_label + " logger ready in " + GetGameObject().GetScene().Name()); }

void TouchLogger::Update() {
    // Indexed by the integer value of the touch phase, so the order here must match
    // Engine::TouchPhase.
    static const char* const PHASES[] = {"began", "moved", "stationary", "ended", "cancelled"};
    for (int i = 0; i < Engine::Input::TouchCount(); ++i) {
        const Engine::Touch touch = Engine::Input::GetTouch(i);
        if (touch.phase == Engine::TouchPhase::Stationary) continue;
        char line[160];
        // Output is cut to 159 characters plus the terminator, so a long label shortens the line
        // instead of overrunning the buffer.
        std::snprintf(line, sizeof line, "%s %d %s at %.1f %.1f", _label.c_str(), touch.fingerId,
                      PHASES[int(touch.phase)], double(touch.position.x), double(touch.position.y));
        Engine::Log::Message(line);
    }
}

}  // namespace Examples

TAPEWISE_REGISTER_COMPONENT(Examples::TouchLogger);
