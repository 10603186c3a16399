#pragma once
// Reading the files the entry points are given on their command lines.

#include <string>

#include "engine/platform/headless/TouchScript.h"

namespace App {

// Reads the file at path, as it is, into text; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& text);

// Reads and parses a touch script file; false with error set ("cannot read touch script <path>",
// or the parser's message naming the line) when the file is missing or broken.
bool ReadTouchScriptFile(const std::string& path, Engine::TouchScript& script, std::string& error);

}  // namespace App
