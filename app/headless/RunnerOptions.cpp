/*
 * Turns the words of the command line into RunnerOptions and holds the help text that describes
 * them. ParseRunnerOptions makes one pass with a CommandLine cursor: each flag picks a branch,
 * which pulls its own value from the cursor, checks the range and writes the field at once. A
 * repeated flag overwrites its earlier value, except for content folders, watched names and files
 * to validate, which pile up in the order given.
 */
#include "app/headless/RunnerOptions.h"

#include "app/common/CommandLine.h"

namespace App {

// The text is one string literal, so callers must not free it. The defaults in it are typed by
// hand: a changed default, such as the 1000000 frames RunHeadless gives a tour, has to be changed
// here as well.
const char* RunnerUsage() {
    return "usage: tapewise-headless [options]\n"
           "Runs the game without a window: fixed time step, scripted touches, the log on standard output\n"
           "as '<frame> <level> <text>' lines.\n"
           "  --content DIR       content folder (default: content); repeat to lay folders over\n"
           "                      one another: each file comes from the first that has it\n"
           "  --scene NAME        start in this scene (default: the boot scene, build index 0); a level\n"
           "                      of the scene list starts through the boot scene, as --level does\n"
           "  --level N           start at level N of the scene list (1 is the first), through the boot\n"
           "                      scene; the save then resumes there\n"
           "  --frames N          run at most N frames (default: 600)\n"
           "  --dt SECONDS        fixed time step (default: 0.0166667)\n"
           "  --seed N            random seed (default: 1)\n"
           "  --prefs FILE        preferences file, read at start and written as the game changes it\n"
           "                      (default: kept in memory)\n"
           "  --touches FILE      touch script: '<frame> <phase> <x> <y> [finger]' per line, or\n"
           "                      '<frame> <phase> @<object> [finger]' to touch where an object shows\n"
           "  --load-frames N     frames every asynchronous scene load takes (default: 1)\n"
           "  --until-log TEXT    stop once a log line contains TEXT\n"
           "  --until-scene NAME  stop once NAME is the active scene\n"
           "  --trace             also print objects created, destroyed, activated and deactivated,\n"
           "                      animator calls, the live camera, and UI texts, fills and buttons\n"
           "  --watch NAME        with --trace, print NAME's world position and yaw whenever they change\n"
           "                      (repeatable)\n"
           "  --events            also print every event raised on the game's event bus, with its payload\n"
           "  --autoplay [STYLE]  a bot plays: 'quick' (default) taps the enemies' zones like a quick\n"
           "                      player, continues after a win and restarts after a loss; 'idle' never\n"
           "                      taps a zone\n"
           "  --autoplay-all [STYLE]\n"
           "                      the bot plays every level of the scene list once, in order, from the\n"
           "                      boot scene, and prints a table (level, enemies, frames, game seconds,\n"
           "                      taps, outcome); exit 0 when the quick bot won every level, or the idle\n"
           "                      bot lost every level with enemies (frames default: 1000000)\n"
           "  --bot-reaction N    frames the bot takes from seeing a chance to tap to the finger going\n"
           "                      down (default: 6); a larger N plays like a slower person\n"
           "  --tapper N          a restless person taps every N frames at the next enemy zone that shows\n"
           "                      on the screen, whatever the game is doing, until the level ends, and\n"
           "                      the run ends with how many of those taps the game did not take\n"
           "  --tour-from INDEX   with --autoplay-all, start at this level of the scene list (0 is the\n"
           "                      first): the save names it before the boot scene opens it\n"
           "  --tour-levels N     with --autoplay-all, play N levels (default: the whole list)\n"
           "  --difficulty        for each level of the scene list, search the slowest --bot-reaction\n"
           "                      with which the quick bot still wins it, and print the table (level,\n"
           "                      boss, seconds, frames); --tour-from and --tour-levels pick the levels\n"
           "  --validate [FILE...]\n"
           "                      check every scene of the scene list, and the given scene files, and\n"
           "                      print one line per problem: '<file>: <object path>: <problem>'; exit 0\n"
           "                      with a summary line when there is none, 1 otherwise\n"
           "  --help              print this text\n"
           "Exit status: 0 when the stop condition was met (or, without one, all frames ran), 1 when it\n"
           "was not met within the frames, 2 for a bad command line, touch script or content folder.\n";
}

// Fields whose flags are absent keep what the caller put in them. Parsing stops at the first bad
// word and returns false, with the fields before it already written, so options should not be used
// then. --help does not end the pass: a bad flag after it still fails.
bool ParseRunnerOptions(const std::vector<std::string>& args, RunnerOptions& options, std::string& error) {
    CommandLine line(args, error);
    while (line.Next()) {
        const std::string& flag = line.Flag();
        // Holds whole numbers meant for int fields; the limit of 100000 in those branches keeps
        // the cast to int exact.
        uint64_t n = 0;
        std::string text;
        if (flag == "--help" || flag == "-h") options.help = true;
        else if (flag == "--trace") options.trace = true;
        else if (flag == "--events") options.events = true;
        else if (flag == "--difficulty") options.difficulty = true;
        else if (flag == "--content") {
            if (!line.Value(text)) return false;
            // The order matters, as a file is taken from the first folder that has it.
            options.contentDirs.push_back(text);
        }
        else if (flag == "--scene") { if (!line.Value(options.scene)) return false; }
        else if (flag == "--level") {
            // Counted from 1, unlike --tour-from: --level 1 and --tour-from 0 name the same level.
            if (!line.Number(n, 1, 100000)) return false;
            options.level = int(n);
        }
        else if (flag == "--prefs") { if (!line.FileName(options.prefsFile)) return false; }
        else if (flag == "--touches") { if (!line.FileName(options.touchScript)) return false; }
        else if (flag == "--until-log") { if (!line.Value(options.untilLog)) return false; }
        else if (flag == "--until-scene") { if (!line.Value(options.untilScene)) return false; }
        else if (flag == "--watch") {
            if (!line.Value(text)) return false;
            // Each entry keeps its own last state in the trace, so a name given twice is printed
            // twice.
            options.watch.push_back(text);
        }
        else if (flag == "--frames") {
            if (!line.Number(options.frames, 0, 100000000)) return false;
            // Tells a typed count from the default one: with --autoplay-all, RunHeadless uses
            // options.frames only when this is set.
            options.framesGiven = true;
        } else if (flag == "--autoplay" || flag == "--autoplay-all") {
            // The style is optional: the next word is taken only when it is not a flag.
            options.autoplay = "quick";
            // Only ever switched on here, while the style starts again from quick at each of the
            // two flags: '--autoplay-all idle --autoplay' is still a tour, but with the quick bot.
            if (flag == "--autoplay-all") options.autoplayAll = true;
            if (line.HasWord()) {
                options.autoplay = line.TakeWord();
                // RunHeadless passes the style to ParseBotStyle without checking the outcome, so
                // an unknown word has to be stopped here. A new style must be added to this test,
                // its message and the usage text.
                if (options.autoplay != "quick" && options.autoplay != "idle") {
                    error = flag + ": '" + options.autoplay + "' is not a bot style (quick, idle)";
                    return false;
                }
            }
        } else if (flag == "--bot-reaction") {
            // 0 is a valid reaction; with --difficulty the value is replaced in each trial.
            if (!line.Number(n, 0, 100000)) return false;
            options.botReaction = int(n);
        } else if (flag == "--tapper") {
            // Starts at 1 because RunHeadless takes 0 to mean that there is no tapper.
            if (!line.Number(n, 1, 100000)) return false;
            options.tapperEvery = int(n);
        } else if (flag == "--tour-from") {
            // The length of the list is not known yet, so an index past its end is refused only
            // once the content is open. Giving 0 differs from leaving the flag out: RunHeadless
            // then writes index 0 to the preferences.
            if (!line.Number(n, 0, 100000)) return false;
            options.tourFrom = int(n);
        } else if (flag == "--tour-levels") {
            // 0 is refused because MeasureDifficulty reads it as "to the end of the list", which
            // is what leaving the flag out gives.
            if (!line.Number(options.tourLevels, 1, 100000)) return false;
        } else if (flag == "--validate") {
            // Takes all the words up to the next flag as scene files, possibly none; a second
            // --validate adds to the same list.
            options.validate = true;
            while (line.HasWord()) options.validateFiles.push_back(line.TakeWord());
        }
        else if (flag == "--seed") { if (!line.Number(options.seed, 0, UINT64_MAX)) return false; }
        else if (flag == "--load-frames") {
            if (!line.Number(n, 1, 100000)) return false;
            options.loadFrames = int(n);
        } else if (flag == "--dt") {
            if (!line.Value(text)) return false;
            float dt = 0;
            // Parsed into a local first, so a refused value leaves options.deltaTime as it was.
            // 0.02 and 1 pass; 0, -0.5 and 1.5 do not.
            if (!ParseDecimal(text, dt) || dt <= 0.0f || dt > 1.0f) {
                error = "--dt: '" + text + "' is not a time step in seconds (above 0, at most 1)";
                return false;
            }
            options.deltaTime = dt;
        } else {
            // A new flag needs a branch above and an entry in RunnerUsage(); nothing ties the two
            // together.
            return line.Unknown();
        }
    }
    // Flags have been checked one at a time, not against each other. RunHeadless settles the
    // overlap by order: validate goes before difficulty, and either one replaces the normal run.
    return true;
}

}  // namespace App
