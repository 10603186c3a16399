#pragma once
// Platform: the seam between the engine and what it runs on, one shape for every platform (the
// desktop window, the browser, headless runs). A platform writes three things:
// - its services (PlatformServices): the back ends the engine calls, filled once and handed to
//   the game host, which installs them in the runtime. A service the platform lacks stays empty
//   and the host puts a named absent stub in its place, which says so once;
// - its driver (IPlatform): Step() runs one frame, feeding the engine what only the platform
//   knows: the screen's size, the touches, the time step from its clock, and the pacing;
// - its main, which makes both, then calls Step() from its loop (the browser: from its
//   animation frame) until the platform or the game asks to stop, then Runtime::Quit().

#include <string>

namespace Engine {

class IAnalytics;
class IAudio;          // engine/audio
class IHaptics;
class IPreferencesBackend;
class IRenderBackend;  // engine/render

// What a platform gives the engine. Nothing is owned: every back end must outlive the host.
struct PlatformServices {
    // The platform as absent services name it in their one line ("the desktop has no haptics
    // device: ..."); empty: they are silent (headless runs and tests, where nobody holds a phone).
    std::string name;
    IPreferencesBackend* preferences = nullptr;  // where progress is kept; nullptr: in memory only
    IHaptics* haptics = nullptr;                 // nullptr: absent
    IAnalytics* analytics = nullptr;             // nullptr: absent
    // Draws every frame; nullptr: nothing is drawn. A back end that lives with a GL context, made
    // after the host, is handed in through a RenderBackendSlot (engine/render).
    IRenderBackend* renderer = nullptr;
    IAudio* audio = nullptr;  // nullptr: the audio system's own silent back end
};

// A platform's driver: the one call its loop makes per displayed frame.
class IPlatform {
public:
    virtual ~IPlatform() = default;
    // One frame as this platform runs it: its events since the last frame (touches into the
    // input system, the drawable's size into the screen system), the time step from its clock
    // (fixed, or measured and clamped by the runtime), Runtime::Frame, then the frame shown and
    // the wait until the next one as the target frame rate says. False when no frame ran (play
    // is paused, or the platform is closing).
    virtual bool Step() = 0;
    // The platform's user asked to stop (closed the window); the loop then ends and the program
    // calls Runtime::Quit(). Application::Quit() is the game's own way: Runtime::QuitRequested().
    virtual bool CloseRequested() const { return false; }
};

}  // namespace Engine
