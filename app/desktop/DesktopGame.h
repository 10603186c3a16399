#pragma once
// The desktop game: the game host in an SDL window, drawn by the GLES renderer, with the touch
// script and the bot as optional players, and screenshots for tests.

#include <cstdint>
#include <functional>
#include <ostream>

#include "app/desktop/DesktopOptions.h"

namespace Engine {
class Runtime;
}

namespace App {

// What a test may look at while the game runs (not reachable from the command line).
struct DesktopHooks {
    // After each frame is drawn and before it is shown, with the frame's number.
    std::function<void(Engine::Runtime&, uint64_t frame)> afterRender;
    bool hiddenWindow = false;  // never show the window
};

// Runs the game as the options say, writing one line per log entry ("<frame> <level> <text>").
// Returns the exit status described in DesktopUsage().
int RunDesktop(const DesktopOptions& options, std::ostream& out, const DesktopHooks& hooks = {});

}  // namespace App
