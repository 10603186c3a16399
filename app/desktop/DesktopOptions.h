#pragma once
// The desktop game's command line.

#include <cstdint>
#include <string>
#include <vector>

namespace App {

struct DesktopOptions {
    // content folders (build.json, scenes/, prefabs/, settings/, ...), first wins; none: "content"
    std::vector<std::string> contentDirs;
    std::string scene;                   // start scene; empty: build index 0 (the boot scene)
    int level = 0;                       // start at this level (1..) through the boot scene; 0: as saved
    std::string prefsFile;               // preferences file; empty: prefs.txt in the user's data folder
    bool fullscreen = false;             // desktop-sized fullscreen instead of a window
    int width = 0;                       // window size in points; 0: portrait 9:16 fitted to the screen
    int height = 0;
    std::string screenshot;              // PNG of the last frame (needs frames)
    uint64_t frames = 0;                 // run this many frames, then exit; 0: until the window closes
    std::string touchScript;             // touch script pushed through SDL's event queue
    uint64_t seed = 1;                   // random seed
    bool fixedStep = false;              // fixed time step, no waiting: the same frames every run
    bool autoplay = false;               // the bot plays
    bool events = false;                 // also print every event raised on the game's event bus
    bool help = false;
};

// Parses argv; false with error set for an unknown flag, a missing or bad value, or flags that do
// not go together.
bool ParseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& options, std::string& error);
const char* DesktopUsage();

}  // namespace App
