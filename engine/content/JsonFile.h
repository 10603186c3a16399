#pragma once
// Private to the .cpp files that read JSON content (the content loader, animator controllers,
// timelines): it brings in nlohmann-json, which no other header may see.
//
// Every content file is read the same bounded way, whoever hands it over: a regular file only,
// opened without waiting, at most MAX_READ_BYTES; nested at most MAX_JSON_DEPTH levels, checked
// while parsing, so no recursive walk over the value (printing it, copying it, destroying it) can
// run out of stack; and no object with the same key twice, since the second would silently win.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine::Content {

using Json = nlohmann::json;

// The deepest nesting of arrays and objects a content file may have. The game's own files nest at
// most 9 levels; this leaves room for any authored record while keeping every walk shallow.
constexpr int MAX_JSON_DEPTH = 64;

// Parses text into out; false with the reason in why ("not JSON: parse error at line 3, column 5:
// ...", "objects[2].transform: the key 'position' appears twice", "objects[0]...: nested deeper than
// 64 levels").
bool ParseJson(std::string_view text, Json& out, std::string& why);
// Reads the file (see the header) and parses it; false with the reason in why ("cannot read the
// file (open ...: not a regular file)", or ParseJson's).
bool ReadJsonFile(const std::string& path, Json& out, std::string& why);
// A short text form of a value for messages ("\"abc\"", "[1,2]"), cut at 40 characters; it
// writes no more of the value than it shows.
std::string Describe(const Json& value);

}  // namespace Engine::Content
