#pragma once
// Analytics: the analytics service as game code sees it: initialised once at start-up, then told
// about named events. Game code calls Analytics::Initialize() / Analytics::RecordEvent(name); the
// running engine's AnalyticsSystem hands the calls to the current back end. No platform has an
// analytics service yet: they all run AbsentAnalytics, which sends nothing anywhere.

#include <string_view>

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

// A platform without an analytics service: sends nothing and keeps nothing. Given the platform's
// name it says so once, when the platform makes it; without one (headless runs and tests) it is
// silent.
class AbsentAnalytics final : public IAnalytics {
public:
    AbsentAnalytics() = default;
    explicit AbsentAnalytics(std::string_view platform);
    void Initialize() override {}
    void RecordEvent(std::string_view) override {}
};

// Holds the running engine's analytics back end: a silent AbsentAnalytics until the platform
// sets one. Runtime::GetSystem<AnalyticsSystem>() creates it; it takes no frame step.
class AnalyticsSystem final : public System {
public:
    explicit AnalyticsSystem(Runtime& runtime);

    // The platform's back end; not owned, it must outlive the runtime. nullptr: back to none.
    void SetBackend(IAnalytics* backend) { _backend = backend ? backend : &_absent; }
    IAnalytics& Backend() const { return *_backend; }

    void Initialize() { _backend->Initialize(); }
    void RecordEvent(std::string_view name) { _backend->RecordEvent(name); }

private:
    AbsentAnalytics _absent;
    IAnalytics* _backend = &_absent;
};

// Facade for game code: calls through the running engine's back end.
namespace Analytics {
void Initialize();
void RecordEvent(std::string_view name);
}  // namespace Analytics

}  // namespace Engine
