#pragma once
// Log: the engine's one log, with two levels the game uses (log, warning) and an error level for
// bad content and broken platform calls. Entries go to every registered sink in order; the console
// sink writes them to standard output, a LogCapture keeps them for tests and the headless runner.
// The log is process-wide (like the platform's own log) so plain classes can write to it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Log, Warning, Error };

// The text of a level as printed by the console and the headless runner: "log", "warning", "error".
std::string_view LogLevelName(LogLevel level);

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

namespace Log {
void Message(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Sinks are not owned; remove a sink before it is destroyed. With no sink registered the entries
// go to the console sink, so a program that sets up nothing still sees its log.
void AddSink(ILogSink* sink);
void RemoveSink(ILogSink* sink);
}  // namespace Log

// Appends text to out with every byte that is not part of printable UTF-8 (control characters,
// line breaks, DEL, C1 controls, invalid or overlong sequences) written as \xHH, so a value from a
// file can neither break a log line in two nor put terminal codes or bad UTF-8 on the screen.
void AppendPrintable(std::string& out, std::string_view text);

// Writes "<level>: <text>" lines to standard output (errors and warnings to standard error), the
// text as AppendPrintable writes it.
class ConsoleLogSink final : public ILogSink {
public:
    void Write(LogLevel level, std::string_view text) override;
};

// Keeps every entry while it is registered; registers itself on construction, removes on destruction.
class LogCapture final : public ILogSink {
public:
    struct Entry {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view text) override;
    const std::vector<Entry>& Entries() const { return _entries; }
    // Number of entries of that level whose text contains the fragment.
    int Count(LogLevel level, std::string_view fragment = {}) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;
};

}  // namespace Engine
