// The game in the browser: the game host over local storage, drawn with WebGL2 by the GLES back
// end, driven by the page's animation frame. The page (shell.html) passes the query string's
// options as arguments:
//   --content DIR   content folder in the packed file system (default /content); repeated: first wins
//   --events        every event-bus raise as a log line ("event <Type> [payload]")
//   --level N       start at level N of the scene list, through the boot scene (?level=N)
//   --debug         the log in the browser console, as "<frame> <level> <text>" like the headless
//                   runner (without it the shipped page writes nothing there)
// Functions marked EMSCRIPTEN_KEEPALIVE are the page's test hook: where an object shows on the
// screen, which scene is active, and when the first level frame was drawn.

#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/common/CommandLine.h"
#include "app/common/GameHost.h"
#include "app/common/LogLines.h"
#include "app/common/SceneQuery.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/openal/OpenAlAudio.h"
#include "engine/platform/web/LocalStoragePreferences.h"
#include "engine/platform/web/WebAudioStart.h"
#include "engine/platform/web/WebHaptics.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/render/RenderBackendSlot.h"
#include "engine/render/gles/GlesRenderer.h"
#include "game/events/EventTrace.h"

EM_JS(void, tapewise_console, (int level, const char* text, int length), {
    var line = UTF8ToString(text, length);
    if (level == 0) console.log(line);
    else if (level == 1) console.warn(line);
    else console.error(line);
});

// The page shows its own message in place of the canvas (no WebGL2, broken content).
EM_JS(void, tapewise_fail, (const char* text), {
    if (Module.tapewiseFail) Module.tapewiseFail(UTF8ToString(text));
});

// Milliseconds since navigation, for the first-frame figure.
EM_JS(double, tapewise_page_time, (), { return performance.now(); });

// The page's own reactions: the first level frame is on the screen; the storage refused progress.
EM_JS(void, tapewise_level_shown, (), {
    if (Module.tapewiseLevelShown) Module.tapewiseLevelShown();
});
EM_JS(void, tapewise_storage_refused, (), {
    if (Module.tapewiseStorageRefused) Module.tapewiseStorageRefused();
});

namespace {

// "<frame> <level> <text>" lines to the console, written into one reused buffer.
class ConsoleLog final : public Engine::ILogSink {
public:
    void SetRuntime(const Engine::Runtime* runtime) { _runtime = runtime; }
    void Write(Engine::LogLevel level, std::string_view text) override {
        _line.clear();
        App::AppendLogLine(_line, _runtime ? _runtime->FrameCount() : 0, level, text);
        tapewise_console(int(level), _line.data(), int(_line.size()));
    }

private:
    const Engine::Runtime* _runtime = nullptr;
    std::string _line;
};

// The renderer rebuilt on every fresh context, and out of the frame while the context is lost.
class Graphics final : public Engine::IWebGraphics {
public:
    Graphics(Engine::Runtime& runtime, Engine::RenderBackendSlot& screen) : _screen(screen), _renderer(runtime) {}
    bool OnContextReady(std::string& error) override {
        if (!_renderer.Initialize(error)) return false;
        _screen.Set(&_renderer);
        return true;
    }
    void OnContextLost() override {
        _screen.Set(nullptr);
        _renderer.Release();
    }
    Engine::GlesRenderer& Renderer() { return _renderer; }

private:
    Engine::RenderBackendSlot& _screen;
    Engine::GlesRenderer _renderer;
};

// Everything lives for the page's life: the browser calls back after main returns.
struct Game {
    ConsoleLog log;
    // The platform's services, made before the host that uses them.
    Engine::BrowserLocalStorage storage;
    Engine::LocalStoragePreferences prefs{storage};
    Engine::WebHaptics haptics;
    Engine::RenderBackendSlot screen;
    std::unique_ptr<Engine::IAudio> audio;
    std::unique_ptr<App::GameHost> host;
    std::unique_ptr<Graphics> graphics;
    std::unique_ptr<Engine::WebPlatform> platform;
    std::string firstScene;
    double firstLevelFrameMs = -1;
    int storageRefusalsShown = 0;
    float point[2] = {0, 0};
};

Game* g_game = nullptr;

// Every raise on the event bus, for --events, as a log line (the console log adds the frame).
void PrintEvent(void*, std::string_view type, const std::string& payload) {
    static std::string line;  // reused: no allocation per event once it has grown
    line.clear();
    App::AppendEventText(line, type, payload);
    Engine::Log::Message(line);
}

void AfterFrame() {
    Game& game = *g_game;
    if (game.prefs.RefusalsReported() != game.storageRefusalsShown) {
        game.storageRefusalsShown = game.prefs.RefusalsReported();
        tapewise_storage_refused();
    }
    if (game.firstLevelFrameMs >= 0) return;
    Engine::Runtime& runtime = game.host->GetRuntime();
    // The first frame drawn while a level (not the boot scene) is the active scene.
    if (runtime.Scenes().ActiveScene().Name() == game.firstScene) return;
    if (game.platform->ContextLost() || game.graphics->Renderer().Stats().drawCalls == 0) return;
    game.firstLevelFrameMs = tapewise_page_time();
    char text[96];
    std::snprintf(text, sizeof text, "web: first level frame drawn %.0f ms after navigation", game.firstLevelFrameMs);
    Engine::Log::Message(text);
    tapewise_level_shown();
}

}  // namespace

extern "C" {

// Where the named object (name or path) shows, in drawing-buffer pixels from the bottom left;
// read the point with tapewise_point_x/y. 0 when the object is absent or off screen.
EMSCRIPTEN_KEEPALIVE int tapewise_screen_point(const char* name) {
    if (!g_game || !g_game->host) return 0;
    Engine::Vector2 pixel(0);
    if (!App::ResolveTouchTarget(g_game->host->GetRuntime(), name, pixel)) return 0;
    g_game->point[0] = pixel.x;
    g_game->point[1] = pixel.y;
    return 1;
}
EMSCRIPTEN_KEEPALIVE float tapewise_point_x() { return g_game ? g_game->point[0] : 0; }
EMSCRIPTEN_KEEPALIVE float tapewise_point_y() { return g_game ? g_game->point[1] : 0; }

// The active scene's name ("" before the first frame).
EMSCRIPTEN_KEEPALIVE const char* tapewise_active_scene() {
    return g_game && g_game->host ? g_game->host->GetRuntime().Scenes().ActiveScene().Name().c_str() : "";
}
// Frames run so far.
EMSCRIPTEN_KEEPALIVE double tapewise_frame_count() {
    return g_game && g_game->host ? double(g_game->host->GetRuntime().FrameCount()) : 0;
}
// Milliseconds from navigation to the first drawn level frame; negative until then.
EMSCRIPTEN_KEEPALIVE double tapewise_first_level_frame_ms() { return g_game ? g_game->firstLevelFrameMs : -1; }

// The page shows something over the game (non-zero) or no longer does: play pauses meanwhile.
EMSCRIPTEN_KEEPALIVE void tapewise_set_covered(int covered) {
    if (g_game && g_game->platform) g_game->platform->SetPaused(Engine::PauseReason::Covered, covered != 0);
}

}  // extern "C"

int main(int argc, char** argv) {
    g_game = new Game();
    Game& game = *g_game;

    App::GameHostSettings settings;
    std::vector<std::string> contentDirs;
    // An address is no command line: a level the game lacks opens the remembered one.
    settings.openSavedOnBadLevel = true;
    bool events = false, debug = false;
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string optionError;  // the page passes only what it knows: a bad option is warned about, not fatal
    std::vector<std::string> warnings;  // logged once the log's sink is known
    App::CommandLine line(args, optionError);
    while (line.Next()) {
        const std::string& flag = line.Flag();
        std::string folder;
        if (flag == "--content" && line.Value(folder)) {
            contentDirs.push_back(folder);
            continue;
        }
        uint64_t level = 0;
        if (flag == "--level") {
            if (line.Number(level, 1, 100000)) settings.level = int(level);
            else warnings.push_back("web: " + optionError + "; the remembered level opens");
            continue;
        }
        if (flag == "--events") events = true;
        else if (flag == "--debug") debug = true;
        else warnings.push_back("web: unknown option " + flag + " ignored");
    }
    if (debug) Engine::Log::AddSink(&game.log);
    for (const std::string& warning : warnings) Engine::Log::Warning(warning);
    // The packed file system holds the game's content at /content.
    settings.content = contentDirs.empty() ? Engine::ContentFolders("/content") : Engine::ContentFolders(contentDirs);
    if (events) Services::Events::EventTrace::SetSink(&PrintEvent, nullptr);

    std::string audioError;
    if ((game.audio = Engine::OpenAlAudio::Open(audioError))) Engine::ResumeAudioOnUserInput();
    else game.audio = std::make_unique<Engine::AbsentAudio>("the browser", audioError);
    // The browser has no analytics service: the host says so once.
    Engine::PlatformServices services;
    services.name = "the browser";
    services.preferences = &game.prefs;
    services.haptics = &game.haptics;
    services.renderer = &game.screen;
    services.audio = game.audio.get();
    game.host = std::make_unique<App::GameHost>(settings, services);
    Engine::Runtime& runtime = game.host->GetRuntime();
    game.log.SetRuntime(&runtime);

    game.graphics = std::make_unique<Graphics>(runtime, game.screen);
    game.platform = std::make_unique<Engine::WebPlatform>(runtime);
    std::string error;
    if (!game.platform->Start(*game.graphics, error)) {
        Engine::Log::Error("web: " + error);
        tapewise_fail(error.c_str());
        return 0;
    }
    if (!game.host->Start()) {
        tapewise_fail("the game content could not start (see the console)");
        return 0;
    }
    game.firstScene = game.host->FirstScene();
    game.platform->SetAfterFrame(&AfterFrame);
    game.platform->SetOnHidden([] {
        // The tab may never come back: write the whole store now, even if a refusal is being paced
        // and even if nothing changed (the browser may have dropped the item meanwhile).
        Engine::Preferences& store = g_game->host->Prefs();
        g_game->prefs.RetryNow();
        if (store.IsDirty()) store.Flush();
        else g_game->prefs.Save(store.Snapshot());
    });
    game.platform->Run();
    return 0;
}
