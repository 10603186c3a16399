#pragma once
// WebHaptics: haptic impulses through the browser's vibration call, one pattern per impulse.
// Browsers without it (most desktops, some phones) are detected once and ignored silently.

#include <span>

#include "engine/device/Haptics.h"

namespace Engine {

// The vibration pattern of an impulse: alternating on/off milliseconds, starting with on.
std::span<const int> VibrationPattern(HapticImpulse impulse);

class WebHaptics final : public IHaptics {
public:
    WebHaptics();
    void Play(HapticImpulse impulse) override;
    // False when the browser has no vibration call.
    bool Available() const { return _available; }

private:
    bool _available = false;
};

}  // namespace Engine
