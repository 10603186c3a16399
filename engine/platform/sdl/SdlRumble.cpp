/*
 * Plays haptic impulses as rumble on one held game controller. The constructor starts SDL's
 * controller subsystem and takes the first controller that rumbles; Handle then replaces the held
 * one as devices come and go, and Play sends to it. The controller and its instance id are set and
 * cleared together. If the subsystem does not start, no controller is ever taken and Play does
 * nothing.
 */
#include "engine/platform/sdl/SdlRumble.h"

#include <string>

#include "engine/core/Log.h"

namespace Engine {

RumblePulse RumbleOf(HapticImpulse impulse) {
    // As the browser's patterns: short and light for a selection, longer and stronger as the
    // impulse grows.
    switch (impulse) {
        // The values are low motor, high motor and milliseconds: here the low motor rests and the
        // high one runs at about a quarter of 0xffff.
        case HapticImpulse::Selection: return {0x0000, 0x4000, 20};
        case HapticImpulse::Light: return {0x1800, 0x6000, 40};
        case HapticImpulse::Medium: return {0x5000, 0xa000, 70};
        case HapticImpulse::Heavy: return {0xc000, 0xffff, 120};
    }
    return {0, 0, 0};
}

SdlRumble::SdlRumble() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Message(std::string("the desktop has no haptics device (no game controllers: ") + SDL_GetError() +
                     "): haptic impulses are not played");
        return;
    }
    _started = true;
    if (!TakeFirst())
        Log::Message("the desktop has no haptics device: haptic impulses are not played until a game controller that rumbles is plugged in");
}

SdlRumble::~SdlRumble() {
    if (_controller) SDL_GameControllerClose(_controller);
    // SDL counts subsystem starts, so only a start that succeeded is undone, after the controller
    // is closed.
    if (_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlRumble::Take(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return false;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return false;
    if (!SDL_GameControllerHasRumble(controller)) {
        SDL_GameControllerClose(controller);
        return false;
    }
    _controller = controller;
    // Removal events name a device by instance id, not by the index it was opened with, so the id
    // is kept for Handle to compare.
    _instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    const char* name = SDL_GameControllerName(controller);
    Log::Message(std::string("haptics: impulses rumble the game controller ") + (name ? name : "(unnamed)"));
    return true;
}

bool SdlRumble::TakeFirst() {
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i)
        if (Take(i)) return true;
    return false;
}

void SdlRumble::Release() {
    // The name is read before closing, while the handle is still valid.
    const char* name = SDL_GameControllerName(_controller);
    Log::Message(std::string("haptics: the game controller ") + (name ? name : "(unnamed)") + " is gone");
    SDL_GameControllerClose(_controller);
    _controller = nullptr;
    _instance = -1;
}

bool SdlRumble::Handle(const SDL_Event& event) {
    if (!_started) return false;
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index, as Take expects; in the removal event below it is an
            // instance id.
            if (!_controller) Take(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (_controller && event.cdevice.which == _instance) {
                Release();
                if (!TakeFirst()) Log::Message("haptics: haptic impulses are not played until a game controller that rumbles is plugged in");
            }
            return true;
        default:
            return false;
    }
}

void SdlRumble::Play(HapticImpulse impulse) {
    if (!_controller) return;
    const RumblePulse pulse = RumbleOf(impulse);
    // A controller that refuses (unplugged a moment ago, no motor after all) is no error for the game.
    SDL_GameControllerRumble(_controller, pulse.low, pulse.high, pulse.milliseconds);
}

}  // namespace Engine
