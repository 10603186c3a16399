#pragma once
// The camera's settings: its shake on the player's death and its glide while the hands wrap.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"

namespace Services::Data::GameSettings {

class CameraSettings {
public:
    static void Describe(Engine::TypeBuilder<CameraSettings>& type);
    // Noise amplitude gain while the camera shakes.
    float AmplitudeGain() const { return _amplitudeGain; }
    // Noise frequency gain while the camera shakes.
    float FrequencyGain() const { return _frequencyGain; }
    // Follow offset the camera moves to while the player wraps, world units.
    const Engine::Vector3& WrappingCameraOffset() const { return _wrappingCameraOffset; }
    // Each frame the offset covers min(1, frame time * this) of the remaining distance.
    float OffsetChangeSpeed() const { return _offsetChangeSpeed; }

private:
    float _amplitudeGain = 3;
    float _frequencyGain = 1000;
    Engine::Vector3 _wrappingCameraOffset{0, 3, -6};
    float _offsetChangeSpeed = 7;
};

}  // namespace Services::Data::GameSettings
