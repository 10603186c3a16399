#pragma once
// The lines every entry point prints: log entries as "<frame> <level> <text>" and, with --events,
// event-bus raises as "<frame> event <Type> [payload]".

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace Engine {
class Runtime;
}

namespace App {

// Appends "<frame> <level> <text>" to line, without a line end; the text as Engine::AppendPrintable
// writes it, so one entry is always one line.
void AppendLogLine(std::string& line, uint64_t frame, Engine::LogLevel level, std::string_view text);
// Appends "event <Type>" and, when there is one, " <payload>" to line, without a line end.
void AppendEventText(std::string& line, std::string_view type, const std::string& payload);

// How a stream line ends: a plain '\n', or flushed too (for a person watching a terminal).
enum class LineEnd { Newline, Flush };

// Every log entry, while this lives, as a line on a stream, prefixed with the frame it was written in.
class LogLines final : public Engine::ILogSink {
public:
    // Adds itself to the log's sinks until destroyed.
    LogLines(std::ostream& out, LineEnd end);
    ~LogLines() override;
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    // The runtime whose frame prefixes each line; entries before it exists (the preferences file is
    // read first) carry frame 0.
    void SetRuntime(const Engine::Runtime* runtime) { _runtime = runtime; }
    // Seen() turns true once an entry contains text; empty (the default): never.
    void WatchFor(std::string text) { _watched = std::move(text); }
    // True once an entry contained the watched text.
    bool Seen() const { return _seen; }

    // Writes "<frame> <level> <text>" and a line end.
    void Write(Engine::LogLevel level, std::string_view text) override;

private:
    std::ostream& _out;
    LineEnd _end;
    const Engine::Runtime* _runtime = nullptr;
    std::string _watched;
    bool _seen = false;
    std::string _line;  // reused: no allocation per entry once it has grown
};

// Every raise on the event bus as a line on a stream; Print is the event trace's sink, called with
// this as its context.
class EventLines {
public:
    // runtime gives each line its frame; both it and out outlive this.
    EventLines(const Engine::Runtime& runtime, std::ostream& out, LineEnd end) : _runtime(runtime), _out(out), _end(end) {}

    // Writes "<frame> event <Type> [payload]"; context is the EventLines.
    static void Print(void* context, std::string_view type, const std::string& payload);

private:
    const Engine::Runtime& _runtime;
    std::ostream& _out;
    LineEnd _end;
    std::string _line;
};

}  // namespace App
