#pragma once
// Reading an entry point's flags one at a time, with the error texts every entry point shares.

#include <cstdint>
#include <string>
#include <vector>

namespace App {

// True when text is a whole decimal number that fits 64 bits, with no sign.
bool ParseWholeNumber(const std::string& text, uint64_t& value);
// True when text is a finite decimal number, all of it (a leading sign is allowed).
bool ParseDecimal(const std::string& text, float& value);
bool ParseDecimal(const std::string& text, double& value);

// Walks an argument list flag by flag; the readers take the flag's value and, when it is missing
// or bad, set the error to a text that names the flag.
class CommandLine {
public:
    // args without the program name; error is where a failing reader writes why.
    CommandLine(const std::vector<std::string>& args, std::string& error) : _args(args), _error(error) {}

    // Moves to the next flag; false past the last one.
    bool Next();
    // The current flag.
    const std::string& Flag() const { return _args[_flag]; }
    // True when a next word exists and is not a flag ("--..."): an optional value follows.
    bool HasWord() const;
    // Takes the next word as it is (call HasWord first).
    const std::string& TakeWord() { return _args[++_index]; }

    // Takes the flag's value; false with "<flag> needs a value" when there is none.
    bool Value(std::string& out);
    // Takes the flag's value as a file name; false with a message when there is none or it is empty.
    bool FileName(std::string& out);
    // Takes the flag's value as a whole number in [min, max]; false with a message otherwise.
    bool Number(uint64_t& out, uint64_t min, uint64_t max);
    // Sets the error for a flag nobody knows; always false.
    bool Unknown();

private:
    const std::vector<std::string>& _args;
    std::string& _error;
    size_t _index = SIZE_MAX;  // the last word read; none before the first flag
    size_t _flag = 0;          // where the current flag stands
};

}  // namespace App
