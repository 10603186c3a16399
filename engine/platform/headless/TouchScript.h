#pragma once
// TouchScript: scripted touches for headless runs. One event per line:
//
//     <frame> <phase> <x> <y> [finger]
//     <frame> <phase> @<object> [finger]
//
// frame: the frame (1 = the first) in whose touch list the event first shows; phase: began, moved,
// stationary, ended or cancelled; x, y: pixels, origin bottom left; @object: a scene object's name
// (or path "Parent/Child") instead of a point: the platform's resolver turns it into the pixel
// where the object shows in that frame; finger: the finger id, 0 when omitted. Blank lines are ignored, and a word starting with '#' starts a comment that runs to the line's end. Frames must not go backwards.
// A finger's touch stays in the list (stationary) between its began and ended lines.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/Input.h"

namespace Engine {

struct ScriptedTouch {
    uint64_t frame = 0;
    FingerEvent event = FingerEvent::Down;
    Vector2 position{0};
    std::string target;  // an object to touch instead of position; empty for a point
    int fingerId = 0;
};

struct TouchScript {
    std::vector<ScriptedTouch> events;
};

// Parses a script. On a bad line returns false and sets error to "<source>:<line>: <what>".
// Pixel lines have 4 or 5 fields, object lines 3 or 4.
bool ParseTouchScript(std::string_view text, std::string_view sourceName, TouchScript& out, std::string& error);

}  // namespace Engine
