#pragma once
// SdlRumble: the desktop's haptics, as a game controller's rumble. It holds at most one
// controller, the first that can rumble: one connected at start, else the first plugged in later;
// when that one is unplugged it takes the next connected one that can. Each impulse is one short
// rumble of that controller; without one it plays nothing. It says once, as it is made, when there
// is no controller, and names each controller it takes or loses.
//
// It starts SDL's game controller subsystem itself and is handed the window's events (the
// platform passes every event it takes) to follow controllers coming and going.

#include <cstdint>

#include <SDL.h>

#include "engine/device/Haptics.h"

namespace Engine {

// A rumble's strength (each motor 0..65535) and length.
struct RumblePulse {
    uint16_t low;    // the heavy, slow motor
    uint16_t high;   // the light, fast motor
    uint32_t milliseconds;
};
RumblePulse RumbleOf(HapticImpulse impulse);

class SdlRumble final : public IHaptics {
public:
    SdlRumble();
    ~SdlRumble() override;
    SdlRumble(const SdlRumble&) = delete;
    SdlRumble& operator=(const SdlRumble&) = delete;

    // Follows a controller plugged in or out; false for any other event.
    bool Handle(const SDL_Event& event);
    void Play(HapticImpulse impulse) override;
    // A controller that rumbles is held.
    bool HasController() const { return _controller != nullptr; }

private:
    // Takes the first connected controller that can rumble; true when it found one.
    bool TakeFirst();
    bool Take(int deviceIndex);
    void Release();

    SDL_GameController* _controller = nullptr;
    SDL_JoystickID _instance = -1;
    bool _started = false;
};

}  // namespace Engine
