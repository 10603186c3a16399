// Fuzzes the preferences file reader. A text it rejects must say why and leave nothing read; a
// text it accepts must survive a write and a read unchanged (the text written for what was read
// reads back as the same text).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/PreferencesFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Engine;
    Fuzz::CheckingLogSink log;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PreferencesSnapshot snapshot{{"left over", int32_t(1)}};
    std::string reason;
    if (!ParsePreferencesText(text, snapshot, reason)) {
        if (reason.empty()) Fuzz::Fail("rejected without a reason");
        if (!snapshot.empty()) Fuzz::Fail("rejected (" + reason + ") but entries were kept");
        return 0;
    }
    if (!reason.empty()) Fuzz::Fail("accepted with a reason: " + reason);
    const std::string written = FormatPreferencesText(snapshot);
    PreferencesSnapshot again;
    if (!ParsePreferencesText(written, again, reason)) Fuzz::Fail("its own text is rejected: " + reason);
    if (again.size() != snapshot.size() || FormatPreferencesText(again) != written)
        Fuzz::Fail("a write and a read changed the entries");
    if (log.Errors() != 0) Fuzz::Fail("the pure reader wrote to the log");
    return 0;
}
