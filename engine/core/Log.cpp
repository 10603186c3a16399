#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace Engine {

namespace {
std::vector<ILogSink*>& Sinks() {
    static std::vector<ILogSink*> sinks;
    return sinks;
}
}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Log: return "log";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "log";
}

namespace Log {
void Message(std::string_view text) { Write(LogLevel::Log, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

void Write(LogLevel level, std::string_view text) {
    auto& sinks = Sinks();
    if (sinks.empty()) {
        static ConsoleLogSink console;
        console.Write(level, text);
        return;
    }
    // A sink may remove itself while it writes: walk by index over the count taken at the start.
    const size_t count = sinks.size();
    for (size_t i = 0; i < count && i < sinks.size(); ++i) sinks[i]->Write(level, text);
}

void AddSink(ILogSink* sink) { Sinks().push_back(sink); }

void RemoveSink(ILogSink* sink) {
    auto& sinks = Sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}
}  // namespace Log

void ConsoleLogSink::Write(LogLevel level, std::string_view text) {
    FILE* out = level == LogLevel::Log ? stdout : stderr;
    std::fprintf(out, "%.*s: %.*s\n", int(LogLevelName(level).size()), LogLevelName(level).data(),
                 int(text.size()), text.data());
}

LogCapture::LogCapture() { Log::AddSink(this); }
LogCapture::~LogCapture() { Log::RemoveSink(this); }

void LogCapture::Write(LogLevel level, std::string_view text) { _entries.push_back({level, std::string(text)}); }

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    return int(std::count_if(_entries.begin(), _entries.end(), [&](const Entry& e) {
        return e.level == level && e.text.find(fragment) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& e) { return e.text.find(fragment) != std::string::npos; });
}

}  // namespace Engine
