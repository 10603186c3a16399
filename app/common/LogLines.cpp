/*
 * Turns log entries and event-bus raises into single text lines on a stream. A LogLines registers
 * itself as a log sink for its lifetime, and EventLines gets its raises through a static callback
 * that recovers the object from the context pointer. Both build the line in a buffer they own,
 * take the frame number from the runtime, and hand it to one shared writer that decides between
 * newline and flush.
 */
#include "app/common/LogLines.h"

#include "engine/core/Runtime.h"

namespace App {

namespace {

void WriteLine(std::ostream& out, const std::string& line, LineEnd end) {
    out << line;
    if (end == LineEnd::Flush) out << std::endl;
    else out << '\n';
}

}  // namespace

void AppendLogLine(std::string& line, uint64_t frame, Engine::LogLevel level, std::string_view text) {
    line += std::to_string(frame);
    line += ' ';
    line += Engine::LogLevelName(level);
    line += ' ';
    Engine::AppendPrintable(line, text);
}

void AppendEventText(std::string& line, std::string_view type, const std::string& payload) {
    line += "event ";
    line += type;
    // Returning here keeps a line without a payload free of a trailing space.
    if (payload.empty()) return;
    line += ' ';
    // Payloads carry names from content files.
    Engine::AppendPrintable(line, payload);
}

LogLines::LogLines(std::ostream& out, LineEnd end) : _out(out), _end(end) { Engine::Log::AddSink(this); }

LogLines::~LogLines() { Engine::Log::RemoveSink(this); }

void LogLines::Write(Engine::LogLevel level, std::string_view text) {
    _line.clear();
    AppendLogLine(_line, _runtime ? _runtime->FrameCount() : 0, level, text);
    WriteLine(_out, _line, _end);
    // The search runs on the raw text, so the frame and level prefix can't match.
    if (!_watched.empty() && text.find(_watched) != std::string_view::npos) _seen = true;
}

void EventLines::Print(void* context, std::string_view type, const std::string& payload) {
    auto* self = static_cast<EventLines*>(context);
    self->_line.clear();
    self->_line += std::to_string(self->_runtime.FrameCount());
    self->_line += ' ';
    AppendEventText(self->_line, type, payload);
    WriteLine(self->_out, self->_line, self->_end);
}

}  // namespace App
