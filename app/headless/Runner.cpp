#include "app/headless/Runner.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/content/ContentSceneSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PreferencesFile.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/events/EventTrace.h"

namespace App {

namespace {

// Every log entry as a line, prefixed with the frame it was written in.
class RunnerLog final : public Engine::ILogSink {
public:
    RunnerLog(std::ostream& out, const std::string& untilText) : _out(out), _untilText(untilText) {
        Engine::Log::AddSink(this);
    }
    // Entries before the runtime exists (the preferences file is read first) carry frame 0.
    void SetRuntime(const Engine::Runtime* runtime) { _runtime = runtime; }
    ~RunnerLog() override { Engine::Log::RemoveSink(this); }

    void Write(Engine::LogLevel level, std::string_view text) override {
        _out << (_runtime ? _runtime->FrameCount() : 0) << ' ' << Engine::LogLevelName(level) << ' ' << text << '\n';
        if (!_untilText.empty() && text.find(_untilText) != std::string_view::npos) _seen = true;
    }
    bool Seen() const { return _seen; }

private:
    const Engine::Runtime* _runtime = nullptr;
    std::ostream& _out;
    const std::string& _untilText;
    bool _seen = false;
};

// Objects coming and going, for --trace.
class RunnerTrace final : public Engine::IRuntimeObserver {
public:
    RunnerTrace(const Engine::Runtime& runtime, std::ostream& out) : _runtime(runtime), _out(out) {}
    void OnObjectCreated(Engine::GameObject& object) override { Line("created", object); }
    void OnObjectDestroyed(Engine::GameObject& object) override { Line("destroyed", object); }
    void OnObjectActiveChanged(Engine::GameObject& object, bool active) override {
        Line(active ? "activated" : "deactivated", object);
    }

private:
    void Line(const char* what, Engine::GameObject& object) {
        std::string path = object.Name();
        for (Engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
            path = t->GetGameObject().Name() + "/" + path;
        _out << _runtime.FrameCount() << " trace " << what << ' ' << path << '\n';
    }
    const Engine::Runtime& _runtime;
    std::ostream& _out;
};

// Every raise on the event bus, for --events: "<frame> event <Type> [payload]".
struct RunnerEvents {
    const Engine::Runtime* runtime;
    std::ostream* out;
    static void Print(void* context, std::string_view type, const std::string& payload) {
        auto* self = static_cast<RunnerEvents*>(context);
        *self->out << self->runtime->FrameCount() << " event " << type;
        if (!payload.empty()) *self->out << ' ' << payload;
        *self->out << '\n';
    }
};

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

}  // namespace

int RunHeadless(const RunnerOptions& options, std::ostream& out) {
    Engine::TouchScript script;
    if (!options.touchScript.empty()) {
        std::string text, error;
        if (!ReadFile(options.touchScript, text)) {
            out << "0 error cannot read touch script " << options.touchScript << '\n';
            return 2;
        }
        if (!Engine::ParseTouchScript(text, options.touchScript, script, error)) {
            out << "0 error " << error << '\n';
            return 2;
        }
    }

    RunnerLog log(out, options.untilLog);
    // The store outlives the runtime: components may still use it while their scenes unload.
    Engine::PosixFileSystem fileSystem;
    std::unique_ptr<Engine::IPreferencesBackend> prefsBackend;
    if (options.prefsFile.empty()) prefsBackend = std::make_unique<Engine::MemoryPreferencesBackend>();
    else prefsBackend = std::make_unique<Engine::PreferencesFile>(fileSystem, options.prefsFile);
    Engine::Preferences prefs(*prefsBackend);

    Engine::RuntimeSettings settings;
    settings.fixedDeltaTime = options.deltaTime;
    settings.seed = options.seed;
    Engine::Runtime runtime(settings);
    log.SetRuntime(&runtime);
    RunnerTrace trace(runtime, out);
    if (options.trace) runtime.SetObserver(&trace);
    runtime.SetPreferences(&prefs);
    RunnerEvents events{&runtime, &out};
    if (options.events) Services::Events::EventTrace::SetSink(&RunnerEvents::Print, &events);
    // The sink points at this frame's locals: take it off on every way out.
    struct EventsOff {
        ~EventsOff() { Services::Events::EventTrace::SetSink(nullptr, nullptr); }
    } eventsOff;

    Engine::ContentSceneSource content(options.contentDir);
    if (!content.Attach(runtime.Scenes())) return 2;
    runtime.Scenes().SetAsyncLoadFrames(options.loadFrames);
    const auto& buildList = runtime.Scenes().BuildList();
    const std::string first = !options.scene.empty() ? options.scene : (buildList.empty() ? "" : buildList.front());
    if (first.empty()) {
        Engine::Log::Error(options.contentDir + "/build.json: the build list is empty; there is no boot scene to start");
        return 2;
    }
    runtime.Scenes().LoadScene(first);
    if (!runtime.Scenes().IsLoadPending()) return 2;  // unknown scene: the scene manager said why

    Engine::HeadlessPlatform platform(runtime, std::move(script));
    bool met = false;
    for (uint64_t frame = 0; frame < options.frames && !met; ++frame) {
        platform.Step();
        if (frame == 0 && runtime.Scenes().ActiveScene().Name() != first) return 2;  // the start scene did not load
        met = log.Seen() || (!options.untilScene.empty() && runtime.Scenes().ActiveScene().Name() == options.untilScene);
        if (runtime.QuitRequested()) break;
    }
    runtime.Quit();
    runtime.SetObserver(nullptr);
    const bool hasStopCondition = !options.untilLog.empty() || !options.untilScene.empty();
    return !hasStopCondition || met ? 0 : 1;
}

}  // namespace App
