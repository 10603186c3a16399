/*
 * Holds the help text and turns the command line into DesktopOptions. Flags are read one by one in
 * a single pass, each value checked as it is taken, and rules that involve two flags are applied
 * after the pass, so the order of those flags does not matter. The first error ends parsing with
 * false, and options may then be partly filled.
 */
#include "app/desktop/DesktopOptions.h"

#include "app/common/CommandLine.h"

namespace App {

// The exit statuses listed at the end are the ones RunDesktop returns, so the two have to change
// together.
const char* DesktopUsage() {
    return "usage: tapewise [options]\n"
           "Plays the game in a window. The log goes to standard output as '<frame> <level> <text>' lines.\n"
           "  --content DIR       content folder (default: content); repeat to lay folders over\n"
           "                      one another: each file comes from the first that has it\n"
           "  --scene NAME        start in this scene (default: the boot scene, which opens the\n"
           "                      remembered level); a level of the scene list starts through the\n"
           "                      boot scene, as --level does\n"
           "  --level N           start at level N of the scene list (1 is the first), through the boot\n"
           "                      scene; the save then resumes there\n"
           "  --prefs FILE        preferences file (default: prefs.txt in $XDG_DATA_HOME/tapewise, else\n"
           "                      ~/.local/share/tapewise)\n"
           "  --fullscreen        fill the screen\n"
           "  --windowed          a window (the default; the last of the two wins)\n"
           "  --width N           window width in points (default: 9:16 fitted to the screen)\n"
           "  --height N          window height in points\n"
           "  --frames N          run N frames, then exit\n"
           "  --screenshot FILE   with --frames, save the last frame as a PNG\n"
           "  --touches FILE      touch script ('<frame> <phase> <x> <y> [finger]' or\n"
           "                      '<frame> <phase> @<object> [finger]'), sent as mouse (finger 0) and\n"
           "                      finger events through the window's event queue\n"
           "  --seed N            random seed (default: 1)\n"
           "  --fixed-step        fixed 1/60 s time step without waiting: the same frames every run\n"
           "  --autoplay          the bot plays\n"
           "  --events            also print every event raised on the game's event bus, as\n"
           "                      '<frame> event <Type> [payload]'\n"
           "  --help              print this text\n"
           "Keys: Escape quits. Exit status: 0; 1 when the window or the screenshot fails; 2 for a bad\n"
           "command line, touch script or content folder.\n";
}

bool ParseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& options, std::string& error) {
    // Records which side was given on the command line, index 0 for width and 1 for height, since
    // the values in options can't tell that.
    bool sizeGiven[2] = {false, false};
    CommandLine line(args, error);
    while (line.Next()) {
        const std::string& flag = line.Flag();
        uint64_t n = 0;
        std::string text;
        if (flag == "--help" || flag == "-h") options.help = true;
        else if (flag == "--fullscreen") options.fullscreen = true;
        else if (flag == "--windowed") options.fullscreen = false;
        else if (flag == "--fixed-step") options.fixedStep = true;
        else if (flag == "--autoplay") options.autoplay = true;
        else if (flag == "--events") options.events = true;
        else if (flag == "--content") {
            if (!line.Value(text)) return false;
            // Order matters: after --content a --content b, a file found in both comes from a.
            options.contentDirs.push_back(text);
        }
        else if (flag == "--scene") { if (!line.Value(options.scene)) return false; }
        else if (flag == "--level") {
            // Starts at 1 because level 0 means that no level was asked for.
            if (!line.Number(n, 1, 100000)) return false;
            options.level = int(n);
        }
        else if (flag == "--prefs") { if (!line.FileName(options.prefsFile)) return false; }
        else if (flag == "--screenshot") { if (!line.Value(options.screenshot)) return false; }
        else if (flag == "--touches") { if (!line.FileName(options.touchScript)) return false; }
        else if (flag == "--frames") { if (!line.Number(options.frames, 1, 100000000)) return false; }
        else if (flag == "--seed") { if (!line.Number(options.seed, 0, UINT64_MAX)) return false; }
        else if (flag == "--width" || flag == "--height") {
            // The upper bound keeps both the cast to int and the multiplication by 16 below well
            // within range.
            if (!line.Number(n, 64, 16384)) return false;
            const int axis = flag == "--width" ? 0 : 1;
            (axis == 0 ? options.width : options.height) = int(n);
            sizeGiven[axis] = true;
        } else {
            return line.Unknown();
        }
    }
    // Help wins over the checks below, so --help together with an incomplete --screenshot is not
    // an error.
    if (options.help) return true;
    // Without a frame count there is no last frame, and the picture would never be taken.
    if (!options.screenshot.empty() && options.frames == 0) {
        error = "--screenshot needs --frames N (the frame to save)";
        return false;
    }
    // One side alone keeps the portrait shape.
    if (sizeGiven[0] && !sizeGiven[1]) options.height = options.width * 16 / 9;
    // Integer arithmetic rounds down: --height 800 gives width 450, and --height 1000 gives 562.
    // When both sides are given, they are used as they are, whatever their shape.
    if (sizeGiven[1] && !sizeGiven[0]) options.width = options.height * 9 / 16;
    return true;
}

}  // namespace App
