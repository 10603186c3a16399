/*
 * Turns text into checked numbers and walks the arguments with two positions: _index is the last
 * word taken, _flag the flag it belongs to. Next moves both and must return true before Flag is
 * read; the value readers move only _index, so their errors still name the flag.
 */
#include "app/common/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace App {

bool ParseWholeNumber(const std::string& text, uint64_t& value) {
    // strtoull would take a sign and negate: "-1" must not become the largest number.
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    // Overflow shows only in errno, which a successful call does not clear, so an old error would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    value = std::strtoull(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

namespace {

template <class T, class Parse>
bool ParseDecimalWith(const std::string& text, T& value, Parse parse) {
    // Empty text would otherwise pass as 0, with end already on the terminator.
    if (text.empty()) return false;
    char* end = nullptr;
    value = parse(text.c_str(), &end);
    // Refuses inf, nan and overflow: 1e39 is too large for a float but passes as a double.
    return *end == '\0' && std::isfinite(value);
}

}  // namespace

bool ParseDecimal(const std::string& text, float& value) {
    return ParseDecimalWith(text, value, [](const char* s, char** end) { return std::strtof(s, end); });
}

bool ParseDecimal(const std::string& text, double& value) {
    return ParseDecimalWith(text, value, [](const char* s, char** end) { return std::strtod(s, end); });
}

bool CommandLine::Next() {
    // The first call wraps SIZE_MAX round to 0.
    _flag = ++_index;
    return _index < _args.size();
}

bool CommandLine::HasWord() const { return _index + 1 < _args.size() && _args[_index + 1].rfind("--", 0) != 0; }

bool CommandLine::Value(std::string& out) {
    if (_index + 1 >= _args.size()) {
        _error = Flag() + " needs a value";
        return false;
    }
    out = _args[++_index];
    return true;
}

bool CommandLine::FileName(std::string& out) {
    if (!Value(out)) return false;
    if (out.empty()) {
        _error = Flag() + " needs a file name, got an empty one";
        return false;
    }
    return true;
}

bool CommandLine::Number(uint64_t& out, uint64_t min, uint64_t max) {
    std::string text;
    if (!Value(text)) return false;
    if (!ParseWholeNumber(text, out) || out < min || out > max) {
        _error = Flag() + ": '" + text + "' is not a whole number from " + std::to_string(min) + " to " +
                 std::to_string(max);
        return false;
    }
    return true;
}

bool CommandLine::Unknown() {
    _error = "unknown option '" + Flag() + "'";
    return false;
}

}  // namespace App
