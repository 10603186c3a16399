#pragma once
// The headless runner: plays a content folder without a window and prints its log. Whole-game
// tests, bots and benchmarks run the game through it.

#include <ostream>
#include <string>
#include <vector>

#include "app/bot/AutoPlayer.h"
#include "app/headless/RunnerOptions.h"
#include "engine/core/ContentFolders.h"

namespace App {

// Runs the game as the options say, writing one line per log entry ("<frame> <level> <text>";
// frame 0 is before the first frame) and, with trace on, one per object event. Returns the exit
// status described in RunnerUsage(). With the bot playing, rows (when given) receives its table:
// the tour's rows on a tour.
int RunHeadless(const RunnerOptions& options, std::ostream& out, std::vector<LevelRun>* rows = nullptr);

// The levels of the content folders' scene list asset, in playing order; false without one.
bool SceneListLevels(const Engine::ContentFolders& folders, std::vector<std::string>& levels);

}  // namespace App
