#pragma once
// Analytics: the analytics service as game code sees it: initialised once at start-up, then told
// about named events. Game code calls Analytics::Initialize() / Analytics::RecordEvent(name); the
// running engine's AnalyticsSystem hands the calls to the current back end. The built-in back end,
// RecordingAnalytics, keeps every call with its frame number and sends nothing anywhere: an
// initialise is recorded as a local session start.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/System.h"

namespace Engine {

class Runtime;

// A platform's analytics service. Calls return at once.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    // Starts the service (a session); a second call is the back end's to ignore.
    virtual void Initialize() = 0;
    // A named event of the running session.
    virtual void RecordEvent(std::string_view name) = 0;
};

// Keeps every call with the frame it was made in.
class RecordingAnalytics final : public IAnalytics {
public:
    enum class Kind : uint8_t { SessionStart, Event };
    struct Entry {
        Kind kind;
        std::string name;  // the event's name; empty for a session start
        uint64_t frame;    // the runtime's frame count at the call (0 outside a runtime)
    };
    void Initialize() override;
    void RecordEvent(std::string_view name) override;

    const std::vector<Entry>& Entries() const { return _entries; }
    // Number of recorded calls of that kind (and, for events, of that name when one is given).
    int Count(Kind kind, std::string_view name = {}) const;
    bool Initialized() const { return _initialized; }
    void Clear() {
        _entries.clear();
        _initialized = false;
    }

private:
    std::vector<Entry> _entries;
    bool _initialized = false;
};

// Holds the running engine's analytics back end: its own RecordingAnalytics until the platform
// sets one. Runtime::GetSystem<AnalyticsSystem>() creates it; it takes no frame step.
class AnalyticsSystem final : public System {
public:
    explicit AnalyticsSystem(Runtime& runtime);

    // The platform's back end; not owned, it must outlive the runtime. nullptr: back to recording.
    void SetBackend(IAnalytics* backend) { _backend = backend ? backend : &_recording; }
    IAnalytics& Backend() const { return *_backend; }
    // The built-in recording back end (what headless runs and tests read).
    RecordingAnalytics& Recording() { return _recording; }

    void Initialize() { _backend->Initialize(); }
    void RecordEvent(std::string_view name) { _backend->RecordEvent(name); }

private:
    RecordingAnalytics _recording;
    IAnalytics* _backend = &_recording;
};

// Facade for game code: calls through the running engine's back end.
namespace Analytics {
void Initialize();
void RecordEvent(std::string_view name);
}  // namespace Analytics

}  // namespace Engine
