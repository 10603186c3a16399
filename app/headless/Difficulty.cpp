/*
 * Measures levels by playing them over and over. MeasureDifficulty reads the scene list, picks the
 * asked slice and brackets the slowest winning reaction of each level, while WinsAt answers one
 * probe with a full RunHeadless call. The probes get their own copy of the options, and the played
 * row comes back through the run variable that the loop reuses.
 */
#include "app/headless/Difficulty.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "app/headless/Runner.h"

namespace App {

namespace {

// Plays the level at index of the scene list once with the quick bot reacting in reaction frames;
// true when the bot won it. row gets the bot's row of it.
bool WinsAt(const RunnerOptions& base, int index, int reaction, LevelRun& row) {
    RunnerOptions options = base;
    // Must be cleared: RunHeadless hands over to MeasureDifficulty while it is set, so the trial
    // would call itself without end.
    options.difficulty = false;
    options.autoplay = "quick";
    options.autoplayAll = true;
    // Drops the caller's --frames, so a trial runs under RunHeadless's own tour limit of 1000000
    // frames.
    options.framesGiven = false;
    options.tourFrom = index;
    options.tourLevels = 1;
    options.botReaction = reaction;
    std::ostringstream log;
    std::vector<LevelRun> rows;
    RunHeadless(options, log, &rows);
    // A run that could not start leaves no rows; it counts as not won, and row keeps its earlier
    // content.
    if (rows.empty()) return false;
    row = rows.front();
    return row.outcome == LevelOutcome::Won;
}

std::string Line(const DifficultyRow& row) {
    char text[128];
    if (row.slowestFrames < 0)
        std::snprintf(text, sizeof text, "%-16s %4s %8s %7s", row.level.c_str(), row.boss ? "boss" : "-", "none", "-");
    else
        std::snprintf(text, sizeof text, "%-16s %4s %s%6.2f %7d", row.level.c_str(), row.boss ? "boss" : "-",
                      row.capped ? ">=" : "  ", row.slowestSeconds, row.slowestFrames);
    return text;
}

}  // namespace

int MeasureDifficulty(const RunnerOptions& options, std::ostream& out, std::vector<DifficultyRow>* rows) {
    std::vector<std::string> levels;
    const Engine::ContentFolders folders(options.contentDirs);
    if (!SceneListLevels(folders, levels) || levels.empty()) {
        out << "0 error " << folders.First() << ": no scene list (settings/ScenesDataConfig.json) to measure\n";
        return 2;
    }
    const size_t first = options.tourFrom < 0 ? 0 : size_t(options.tourFrom);
    if (first >= levels.size()) {
        out << "0 error --tour-from " << first << ": the scene list has " << levels.size() << " levels\n";
        return 2;
    }
    // Clamped to the list: with 10 levels, first 8 and 5 asked for, last is 10 and two levels are
    // measured.
    const size_t last = options.tourLevels == 0 ? levels.size() : std::min(levels.size(), first + size_t(options.tourLevels));
    out << "difficulty: the slowest reaction the quick bot still wins with (seconds, frames)\n";
    char header[128];
    std::snprintf(header, sizeof header, "%-16s %4s %8s %7s", "level", "boss", "seconds", "frames");
    out << header << '\n';
    int status = 0;
    for (size_t index = first; index < last; ++index) {
        DifficultyRow row;
        row.level = levels[index];
        LevelRun run;
        // Invariant of the search: won at lo, lost at hi.
        if (WinsAt(options, int(index), 0, run)) {
            int lo = 0, hi = MAX_REACTION_FRAMES;
            if (WinsAt(options, int(index), hi, run)) {
                lo = hi;
                row.capped = true;
            }
            // Winning at 150 moves lo there and tries 225 next; losing moves hi instead. The gap
            // of 300 shrinks to 1 in at most nine trials, and lo is then the slowest win.
            while (!row.capped && hi - lo > 1) {
                const int mid = (lo + hi) / 2;
                (WinsAt(options, int(index), mid, run) ? lo : hi) = mid;
            }
            row.slowestFrames = lo;
            row.slowestSeconds = lo * double(options.deltaTime);
        } else {
            status = 1;
        }
        row.boss = run.bosses > 0;
        out << Line(row) << '\n';
        // Flushed per level, since one level can take up to eleven runs.
        out.flush();
        if (rows) rows->push_back(row);
    }
    return status;
}

}  // namespace App
