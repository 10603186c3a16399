#pragma once
// TapProbe: what a tap at a screen point meets, found the way the player's attack finds its target
// (the main camera's ray against the wrappable layers, triggers included), but without a length
// limit, so a target beyond the attack's reach is told apart from nothing at all. It changes
// nothing: the tap feedback and the tutorial use it to explain and to aim.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/data/PlayerSettings.h"

namespace Engine {
class Camera;
class Collider;
}  // namespace Engine

namespace Presentation {

enum class TapHit {
    Target,      // an open target within reach: the attack would take it
    Finished,    // the first thing met is a target that takes no more tape
    OutOfReach,  // the first thing met is an open target beyond the attack's reach
    Blocked,     // the first thing met within reach is no target (it shields what lies behind)
    Nothing,     // the ray meets nothing wrappable
};

struct TapProbeResult {
    TapHit hit = TapHit::Nothing;
    Engine::Ref<Engine::Collider> collider;  // the first collider met, any distance (absent for Nothing)
    float distance = 0;                      // world units from the camera to it
};

// One ray cast.
TapProbeResult ProbeTap(const Engine::Camera& camera, Engine::Vector2 pixel,
                        const Services::Data::GameSettings::PlayerSettings::Attack& attack);

}  // namespace Presentation
