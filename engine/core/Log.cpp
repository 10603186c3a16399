/*
 * Fans log entries out to the registered sinks and makes text fit for a terminal. Message, Warning
 * and Error all go through Write, which falls back to a console sink while the list is empty. Only
 * ConsoleLogSink escapes the text, through AppendPrintable; LogCapture stores it unchanged, so its
 * searches match what the caller wrote.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace Engine {

namespace {
std::vector<ILogSink*>& Sinks() {
    // Built on first use, so a sink can register from another file's static initialiser without
    // depending on initialisation order.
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
    // A sink added during this loop lies past count and normally misses the current entry;
    // indexing stays valid if that push_back reallocates the list.
    for (size_t i = 0; i < count && i < sinks.size(); ++i) sinks[i]->Write(level, text);
}

void AddSink(ILogSink* sink) { Sinks().push_back(sink); }

void RemoveSink(ILogSink* sink) {
    auto& sinks = Sinks();
    // Removes every occurrence, so a sink added twice is gone after one call; an unknown sink
    // changes nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}
}  // namespace Log

namespace {

// The length of the printable UTF-8 character text starts with, or 0 when its first byte must be
// escaped.
size_t PrintableLength(std::string_view text) {
    // Reads the first byte unchecked: text must not be empty, which AppendPrintable ensures by
    // leaving its loop at the end of the text.
    const unsigned char first = static_cast<unsigned char>(text[0]);
    if (first < 0x80) return first >= 0x20 && first != 0x7F ? 1 : 0;
    size_t length;
    uint32_t code;
    // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms, so the
    // overlong test below needs only lengths 3 and 4.
    if (first >= 0xC2 && first <= 0xDF) length = 2, code = first & 0x1F;
    else if (first >= 0xE0 && first <= 0xEF) length = 3, code = first & 0x0F;
    else if (first >= 0xF0 && first <= 0xF4) length = 4, code = first & 0x07;
    else return 0;
    // A character cut off at the end of the text is escaped rather than read past.
    if (text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 starts with code 3, then 3 << 6 | 0x29 gives
        // 0xE9.
        code = code << 6 | (next & 0x3F);
    }
    // For example, E0 80 AF decodes to 0x2F, which is below 0x800 and so is rejected.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    const bool c1Control = code >= 0x80 && code <= 0x9F;
    if (overlong || surrogate || c1Control || code > 0x10FFFF) return 0;
    return length;
}

}  // namespace

void AppendPrintable(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    size_t i = 0;
    while (i < text.size()) {
        // Runs of plain ASCII, the common case, go in one append.
        size_t plain = i;
        while (plain < text.size() && static_cast<unsigned char>(text[plain]) >= 0x20 &&
               static_cast<unsigned char>(text[plain]) < 0x7F)
            ++plain;
        out.append(text.data() + i, plain - i);
        i = plain;
        if (i == text.size()) break;
        if (const size_t length = PrintableLength(text.substr(i))) {
            out.append(text.data() + i, length);
            i += length;
            continue;
        }
        // Consumes one byte only, then tries again at the next: C2 85 decodes to the C1 control
        // 0x85, so it comes out as \xc2 and then \x85.
        const unsigned char byte = static_cast<unsigned char>(text[i++]);
        out += "\\x";
        out += HEX[byte >> 4];
        out += HEX[byte & 15];
    }
}

void ConsoleLogSink::Write(LogLevel level, std::string_view text) {
    FILE* out = level == LogLevel::Log ? stdout : stderr;
    std::string line;
    AppendPrintable(line, text);
    // The level name is a string_view, so its length is passed explicitly; line holds no zero
    // byte, as AppendPrintable writes one as \x00, so %s prints all of it.
    std::fprintf(out, "%.*s: %s\n", int(LogLevelName(level).size()), LogLevelName(level).data(), line.c_str());
}

LogCapture::LogCapture() { Log::AddSink(this); }
LogCapture::~LogCapture() { Log::RemoveSink(this); }

// Copies the text, because the view may refer to a buffer that is gone once the call returns.
void LogCapture::Write(LogLevel level, std::string_view text) { _entries.push_back({level, std::string(text)}); }

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    return int(std::count_if(_entries.begin(), _entries.end(), [&](const Entry& e) {
        // An empty fragment is found at position 0 of any text, so the default argument counts
        // every entry of the level.
        return e.level == level && e.text.find(fragment) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& e) { return e.text.find(fragment) != std::string::npos; });
}

}  // namespace Engine
