#pragma once
// Reading the files the entry points are given on their command lines.

#include <string>

#include "engine/platform/headless/TouchScript.h"

namespace App {

// Reads and parses a touch script file (the --touches flag's of every entry point); false with
// error set ("--touches: cannot read touch script <path> (open <path>: No such file or
// directory)", or the parser's message naming the line) when the
// file is missing, not a regular file, larger than Engine::MAX_READ_BYTES or broken.
bool ReadTouchScriptFile(const std::string& path, Engine::TouchScript& script, std::string& error);

}  // namespace App
