#pragma once
// The headless runner: plays a content folder without a window and prints its log. Whole-game
// tests, bots and benchmarks run the game through it.

#include <ostream>

#include "app/headless/RunnerOptions.h"

namespace App {

// Runs the game as the options say, writing one line per log entry ("<frame> <level> <text>";
// frame 0 is before the first frame) and, with trace on, one per object event. Returns the exit
// status described in RunnerUsage().
int RunHeadless(const RunnerOptions& options, std::ostream& out);

}  // namespace App
