/*
 * Turns the text of a touch script into a list of events, one line at a time. Each line is cut at
 * its comment, split into words, checked field by field and appended. The first bad line ends the
 * parse with an error naming source and line, and drops the events already collected, so a caller
 * gets the whole script or none of it.
 */
#include "engine/platform/headless/TouchScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace Engine {

namespace {

bool ParsePhase(std::string_view word, FingerEvent& event) {
    if (word == "began") event = FingerEvent::Down;
    else if (word == "moved" || word == "stationary") event = FingerEvent::Move;
    else if (word == "ended") event = FingerEvent::Up;
    else if (word == "cancelled" || word == "canceled") event = FingerEvent::Cancel;
    else return false;
    return true;
}

bool ParseUnsigned(const std::string& word, uint64_t& value) {
    // strtoull accepts a minus sign and wraps the value, so "-1" would become the largest number;
    // signs are refused before it runs.
    if (word.empty() || word[0] == '-' || word[0] == '+') return false;
    // strtoull sets errno on overflow but never resets it, so a stale value would reject a good
    // number.
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    value = parsed;
    return true;
}

bool ParseFloat(const std::string& word, float& value) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const float parsed = std::strtof(word.c_str(), &end);
    // strtof also reads "inf" and "nan", which are no positions; isfinite turns them away.
    if (errno != 0 || *end != '\0' || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

}  // namespace

bool ParseTouchScript(std::string_view text, std::string_view sourceName, TouchScript& out, std::string& error) {
    out.events.clear();
    int lineNumber = 0;
    uint64_t lastFrame = 0;
    size_t start = 0;
    // With <=, empty text and the empty piece after a final newline still get a pass, which ends
    // at the end == text.size() check.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();

        std::istringstream words(line);
        std::vector<std::string> fields;
        // A word that starts with '#' starts a comment, wherever it stands ("10 began 5 5 # tap").
        for (std::string word; words >> word && word[0] != '#';) fields.push_back(word);
        if (fields.empty()) {
            if (end == text.size()) break;
            continue;
        }

        auto fail = [&](const std::string& what) {
            error = std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + what;
            out.events.clear();
            return false;
        };
        const bool onObject = fields.size() >= 3 && fields[2][0] == '@';
        // The finger is the optional last field, so its index equals minFields: 3 in "10 began
        // @Door 2", 4 in "10 began 5 5 2".
        const size_t minFields = onObject ? 3 : 4;
        if (fields.size() < minFields || fields.size() > minFields + 1)
            return fail(onObject ? "expected '<frame> <phase> @<object> [finger]', got " + std::to_string(fields.size()) + " fields"
                                 : "expected '<frame> <phase> <x> <y> [finger]', got " + std::to_string(fields.size()) + " fields");
        ScriptedTouch touch;
        if (!ParseUnsigned(fields[0], touch.frame) || touch.frame == 0)
            return fail("frame '" + fields[0] + "' is not a frame number (1 or more)");
        // Equal frames are allowed, so several touches can share one; going back is refused
        // because HeadlessPlatform::Step plays the list in order.
        if (touch.frame < lastFrame)
            return fail("frame " + fields[0] + " comes before frame " + std::to_string(lastFrame) + " of an earlier line");
        if (!ParsePhase(fields[1], touch.event))
            return fail("unknown phase '" + fields[1] + "' (began, moved, stationary, ended, cancelled)");
        if (onObject) {
            touch.target = fields[2].substr(1);
            if (touch.target.empty()) return fail("'@' names no object");
        } else {
            if (!ParseFloat(fields[2], touch.position.x)) return fail("x '" + fields[2] + "' is not a number");
            if (!ParseFloat(fields[3], touch.position.y)) return fail("y '" + fields[3] + "' is not a number");
        }
        if (fields.size() == minFields + 1) {
            const std::string& word = fields[minFields];
            uint64_t finger = 0;
            // The upper bound also keeps the cast to int below lossless.
            if (!ParseUnsigned(word, finger) || finger > 1000) return fail("finger '" + word + "' is not a finger id (0..1000)");
            touch.fingerId = int(finger);
        }
        lastFrame = touch.frame;
        out.events.push_back(touch);
        if (end == text.size()) break;
    }
    return true;
}

}  // namespace Engine
