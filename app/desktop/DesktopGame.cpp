/*
 * Runs the whole desktop session, from opening the save to the last frame. The save store, audio
 * and an empty renderer slot are made first and passed to the host; the window and GL renderer
 * follow once the host has started, and the renderer then goes into the slot. The platform steps
 * the frames, calling back before each one for scripted touches and the bot, and after drawing for
 * the test hook and the screenshot. Locals are destroyed in reverse order, so the order of
 * declarations is also the shutdown order.
 */
#include "app/desktop/DesktopGame.h"

#include <memory>
#include <string>
#include <vector>

#include "app/common/GameHost.h"
#include "app/common/LogLines.h"
#include "app/common/PreferencesChoice.h"
#include "app/common/SceneQuery.h"
#include "app/common/TextFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/device/Screen.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/ImageFile.h"
#include "engine/platform/headless/TouchScript.h"
#include "engine/platform/openal/OpenAlAudio.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlRumble.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/RenderBackendSlot.h"
#include "engine/render/gles/GlesRenderer.h"
#include "game/events/EventTrace.h"
#ifdef TAPEWISE_HAS_BOT
#include "app/bot/AutoPlayer.h"
#endif

namespace App {

namespace {

// The SDL touch device scripted fingers other than 0 claim to come from.
constexpr SDL_TouchID SCRIPT_TOUCH_DEVICE = 1;

// Pushes a touch script's events onto SDL's queue at their frames, as the window would get them:
// finger 0 as the left mouse button, other fingers as SDL finger events.
class ScriptedPointer {
public:
    ScriptedPointer(Engine::Runtime& runtime, Engine::SdlPlatform& platform, Engine::TouchScript script)
        : _runtime(runtime), _platform(platform), _script(std::move(script)) {}

    // Sends the events that are due and leaves _next at the first one that is not. With events at
    // frames 3, 3 and 10, frame 3 sends two and the third waits. Events are taken strictly in list
    // order, and one whose frame has already passed is sent at the next call.
    void BeforeFrame(uint64_t frame) {
        while (_next < _script.events.size() && _script.events[_next].frame <= frame) {
            const Engine::ScriptedTouch& t = _script.events[_next++];
            Engine::Vector2 pixel = t.position;
            // A named target is looked up at the moment of the touch, so an object that moves or
            // appears during play is hit where it is now.
            if (!t.target.empty() && !ResolveTouchTarget(_runtime, t.target, pixel)) {
                Engine::Log::Error("touch script: frame " + std::to_string(frame) + ": cannot touch '" + t.target +
                                   "': no such object in view of the main camera");
                // _next has already moved on, so a touch that finds no target is dropped, not
                // retried in the next frame.
                continue;
            }
            Push(t, pixel);
        }
    }

private:
    void Push(const Engine::ScriptedTouch& t, Engine::Vector2 pixel) {
        SDL_Event e{};
        // SDL's mouse events have no cancel, so it travels as the platform's own event type with
        // the finger in the user code.
        if (t.event == Engine::FingerEvent::Cancel) {
            e.type = _platform.CancelEventType();
            e.user.code = t.fingerId;
            SDL_PushEvent(&e);
            return;
        }
        if (t.fingerId == 0) {
            // SDL mouse events are in window points, which can differ from pixels on a
            // high-density display. Adding 0.5 before the cast rounds to the nearest point: 12.6
            // becomes 13.
            const Engine::Vector2 point = _platform.Touch().PointOfPixel(pixel);
            const int x = int(point.x + 0.5f), y = int(point.y + 0.5f);
            if (t.event == Engine::FingerEvent::Move) {
                e.type = SDL_MOUSEMOTION;
                e.motion.which = 0;
                // Marks the left button as held, so the motion reads as a drag and not as a hover.
                e.motion.state = SDL_BUTTON_LMASK;
                e.motion.x = x;
                e.motion.y = y;
            } else {
                e.type = t.event == Engine::FingerEvent::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                e.button.which = 0;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.state = t.event == Engine::FingerEvent::Down ? SDL_PRESSED : SDL_RELEASED;
                e.button.clicks = 1;
                e.button.x = x;
                e.button.y = y;
            }
        } else {
            const Engine::Vector2 size = _runtime.GetSystem<Engine::ScreenSystem>().Size();
            e.type = t.event == Engine::FingerEvent::Down ? SDL_FINGERDOWN
                     : t.event == Engine::FingerEvent::Move ? SDL_FINGERMOTION
                                                            : SDL_FINGERUP;
            e.tfinger.touchId = SCRIPT_TOUCH_DEVICE;
            e.tfinger.fingerId = t.fingerId;
            // SDL finger positions run from 0 to 1 with y downwards from the top, while pixel
            // counts from the bottom left. On a 1080x1920 screen, pixel (270, 480) becomes (0.25,
            // 0.75).
            e.tfinger.x = pixel.x / size.x;
            e.tfinger.y = 1.0f - pixel.y / size.y;
            e.tfinger.pressure = 1;
        }
        SDL_PushEvent(&e);
    }

    Engine::Runtime& _runtime;
    Engine::SdlPlatform& _platform;
    Engine::TouchScript _script;
    size_t _next = 0;
};

}  // namespace

int RunDesktop(const DesktopOptions& options, std::ostream& out, const DesktopHooks& hooks) {
    Engine::TouchScript script;
    // A bad script ends the run before the save is locked or a window opens. The log sink does not
    // exist yet, so the error line is written by hand with frame 0.
    if (!options.touchScript.empty()) {
        std::string error;
        if (!ReadTouchScriptFile(options.touchScript, script, error)) {
            out << "0 error " << error << std::endl;
            return 2;
        }
    }
#ifndef TAPEWISE_HAS_BOT
    if (options.autoplay) {
        out << "0 error --autoplay: this build has no bot" << std::endl;
        return 2;
    }
#endif

    // Flushed per line: a person watching the terminal sees the game as it happens.
    LogLines log(out, LineEnd::Flush);
    // The store outlives the runtime: components may still use it while their scenes unload.
    Engine::PosixFileSystem fileSystem;
    PreferencesChoice prefsChoice;
    prefsChoice.path = options.prefsFile;
    prefsChoice.useUserDataFolder = true;
    prefsChoice.inUse = SaveInUse::Refuse;
    const std::unique_ptr<Engine::IPreferencesBackend> prefsBackend = OpenPreferences(prefsChoice, fileSystem);
    // The reason is already in the log when the save is refused.
    if (!prefsBackend) return 1;

    GameHostSettings settings;
    settings.content = Engine::ContentFolders(options.contentDirs);
    settings.scene = options.scene;
    settings.level = options.level;
    settings.seed = options.seed;
    // The GL renderer comes with the window, after the host. Haptics are a game controller's
    // rumble (it says once when there is none); the desktop has no analytics service, which the
    // host says once.
    Engine::RenderBackendSlot screen;
    Engine::SdlRumble rumble;
    // Sound through OpenAL; with no device the game plays silently and says so once.
    std::string audioError;
    std::unique_ptr<Engine::IAudio> audio = Engine::OpenAlAudio::Open(audioError);
    if (!audio) audio = std::make_unique<Engine::AbsentAudio>("the desktop", audioError);
    Engine::PlatformServices services;
    services.name = "the desktop";
    services.preferences = prefsBackend.get();
    // The slot is still empty here; it gives the host a fixed address to hold until the real
    // renderer exists.
    services.renderer = &screen;
    services.audio = audio.get();
    services.haptics = &rumble;
    GameHost host(settings, services);
    Engine::Runtime& runtime = host.GetRuntime();
    log.SetRuntime(&runtime);
    EventLines events(runtime, out, LineEnd::Flush);
    if (options.events) Services::Events::EventTrace::SetSink(&EventLines::Print, &events);
    // The sink points at this frame's locals: take it off on every way out.
    struct EventsOff {
        ~EventsOff() { Services::Events::EventTrace::SetSink(nullptr, nullptr); }
    } eventsOff;
    // Starting before the window opens means a missing scene or content folder ends the run
    // without a window flashing up.
    if (!host.Start()) return 2;

    Engine::SdlWindowSettings windowSettings;
    windowSettings.width = options.width;
    windowSettings.height = options.height;
    windowSettings.fullscreen = options.fullscreen;
    windowSettings.hidden = hooks.hiddenWindow;
    Engine::SdlWindow window;
    std::string error;
    if (!window.Open(windowSettings, error)) {
        Engine::Log::Error(error);
        return 1;
    }
    // Needs the GL context that the open window provides. If Initialize fails, the slot is still
    // empty and the guard below has not been built, so nothing has to be taken back.
    Engine::GlesRenderer renderer(runtime);
    if (!renderer.Initialize(error)) {
        Engine::Log::Error("renderer: " + error);
        return 1;
    }
    screen.Set(&renderer);
    // Taken off on every way out: scenes unload after this function, with no context to draw in.
    struct RendererOff {
        Engine::RenderBackendSlot& screen;
        Engine::GlesRenderer& renderer;
        ~RendererOff() {
            // The slot is emptied before the shutdown so that nothing can reach a renderer that
            // has released its resources. This guard is declared after the window and therefore
            // runs while the context still exists.
            screen.Set(nullptr);
            renderer.Shutdown();
        }
    } rendererOff{screen, renderer};

    Engine::SdlPlatform platform(runtime, window);
    platform.SetFixedStep(options.fixedStep);
    platform.SetRumble(&rumble);
    ScriptedPointer pointer(runtime, platform, std::move(script));
#ifdef TAPEWISE_HAS_BOT
    std::unique_ptr<AutoPlayer> bot;
    if (options.autoplay) bot = std::make_unique<AutoPlayer>(runtime);
#endif
    // The callback holds references to locals of this function, so it is valid only while the loop
    // below runs. Scripted touches are queued before the bot acts.
    platform.SetBeforeFrame([&](uint64_t frame) {
        pointer.BeforeFrame(frame);
#ifdef TAPEWISE_HAS_BOT
        if (bot) bot->BeforeFrame();
#endif
    });

    int status = 0;
    platform.SetAfterRender([&](uint64_t frame) {
        if (hooks.afterRender) hooks.afterRender(runtime, frame);
        // Only the last frame is saved: with --frames 120, the picture is taken at frame 120, and
        // the loop then ends on the same count. A failure sets status, which becomes the exit
        // status.
        if (options.screenshot.empty() || frame != options.frames) return;
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        std::string writeError;
        if (!window.ReadPixels(rgba, width, height)) {
            Engine::Log::Error("screenshot: cannot read the frame from the window");
            status = 1;
        } else if (!Engine::WritePng(options.screenshot, width, height, rgba.data(), writeError)) {
            Engine::Log::Error("screenshot: " + writeError);
            status = 1;
        } else {
            Engine::Log::Message("screenshot " + options.screenshot + " " + std::to_string(width) + "x" +
                                 std::to_string(height));
        }
    });

    const std::string& first = host.FirstScene();
    while (!platform.CloseRequested() && !runtime.QuitRequested()) {
        // When Step returns false, the frame checks are skipped and only the close and quit
        // conditions are tested again.
        if (!platform.Step()) continue;
        // The first scene is loaded during frame 1, so by its end the active scene must carry that
        // name.
        if (runtime.FrameCount() == 1 && runtime.Scenes().ActiveScene().Name() != first) {
            status = 2;  // the start scene did not load; the scene manager said why
            break;
        }
        // Zero means no limit.
        if (options.frames != 0 && runtime.FrameCount() >= options.frames) break;
    }
    // The loop can also end through the window, the frame limit or a failed scene, so the runtime
    // is told to quit in every case.
    runtime.Quit();
    return status;
}

}  // namespace App
