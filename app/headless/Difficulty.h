#pragma once
// The difficulty curve (tapewise-headless --difficulty): for each level of the scene list, the
// slowest reaction the quick bot can have and still win it, found by a binary search over the
// bot's reaction time. Each trial plays the level once from the boot scene (the save names it, as
// after winning the one before) with the runner's seed. The search takes a slower bot never to win
// where a quicker one loses; it looks between 0 and MAX_REACTION_FRAMES.

#include <ostream>
#include <string>
#include <vector>

#include "app/headless/RunnerOptions.h"

namespace App {

// Reactions are searched up to this many frames (5 s at 60 frames per second).
inline constexpr int MAX_REACTION_FRAMES = 300;

struct DifficultyRow {
    std::string level;
    bool boss = false;         // the level has a boss
    int slowestFrames = -1;    // the slowest winning reaction in frames; -1: not won even at 0
    double slowestSeconds = 0; // the same in seconds of game time
    bool capped = false;       // still won at MAX_REACTION_FRAMES: the level is easier than that
};

// Measures the levels options.tourFrom (0 when unset) to options.tourFrom + options.tourLevels
// (0: to the end of the list). Prints a header, one line per level as it is measured:
// "<level> <boss|-> <seconds> <frames>" ("none" for a level not won at any reaction, ">=" before
// a capped one), and fills rows. Returns 0 when every level was won at some reaction, 1 when one
// was not, 2 when the content cannot start.
int MeasureDifficulty(const RunnerOptions& options, std::ostream& out, std::vector<DifficultyRow>* rows = nullptr);

}  // namespace App
