#pragma once
// The content validator (tapewise-headless --validate): loads the scene list, every settings asset,
// every scene of the build list and any scene files given (read exactly as named), every animator
// controller and timeline file those scenes name, and checks what the boot scene and each level
// need to be played. One line per problem,
// "<file>: <object path>: <problem>"; warnings the game itself would log for content left out on
// purpose are printed as "<file>: <object path>: warning: <text>" and are not problems.

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/ContentFolders.h"

namespace App {

// Checks the content folders' scene list and scenes, and the scene files named in files. Returns 0
// (after a one-line summary) when nothing is wrong, 1 when a problem was printed.
int ValidateContent(const Engine::ContentFolders& folders, const std::vector<std::string>& files, std::ostream& out);

}  // namespace App
