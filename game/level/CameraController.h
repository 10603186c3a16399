#pragma once
// CameraController: drives the level's player-following virtual camera. Init makes it the live
// camera and remembers its follow offset; while the hands wrap a zone the offset glides to the
// closer wrapping offset and afterwards back; when the player dies the camera shakes for 300 ms
// and then looks at the player's death look point. It sits on the game process's object, which
// initialises it before the player; everything else arrives over the event bus.
//
// Routines: an offset approach closes min(1, frame time * OffsetChangeSpeed) of the remaining
// distance each frame until it is within 0.001 of its target. A new approach cancels the one still
// running (two approaches toward different offsets would pull the offset between them for ever);
// the death routine has its own source, so wraps during the death wait leave it alone. Every
// routine is bound to this component and stops when it is destroyed.

#include <optional>

#include "engine/async/Cancellation.h"
#include "engine/async/Routine.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/data/CameraSettings.h"
#include "game/events/Events.h"

namespace Gameplay::Level::Character::Player {
class PlayerController;
}

namespace Engine {
class VirtualCamera;
}

namespace Gameplay::Level {

class CameraController : public Engine::Component {
public:
    // Priority that makes the player camera live while the level is played.
    static constexpr int MOVE_CAMERA_PRIORITY = 11;
    // Milliseconds the camera shakes before it turns to the death look point.
    static constexpr int DIE_SHAKE_MILLISECONDS = 300;

    // Scene field: _playerMoveCamera, the virtual camera that follows the player.
    static void Describe(Engine::TypeBuilder<CameraController>& type);

    // Once per level, before the player is initialised: keeps the settings and the player, takes
    // the camera's current follow offset as the start offset and makes the camera live.
    void Init(const Services::Data::GameSettings::CameraSettings& settings,
              Character::Player::PlayerController* player);
    bool IsInitialised() const { return _initialised; }

    // Noise gains := the settings' gains when isShake, exactly 0 otherwise.
    void ShakeCamera(bool isShake);
    // The camera's look-at target := the player's death look point (follow target and offset stay).
    void SwitchToDieCamera();
    // Cancels and releases the routines' sources; the destroy step calls it.
    void CancelTask();

    // The follow offset the camera had at Init, world units.
    const Engine::Vector3& StartCameraOffset() const { return _startCameraOffset; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void SetCameraPriority(int priority);
    void OnDieProcessHandlerAsync(const Services::Events::PlayerDieEvent& obj);
    void OnStartWrapHandler(const Services::Events::PlayerStartWrap& playerStartWrap);
    void OnStopWrapHandler(const Services::Events::PlayerStopWrap& playerStopWrap);
    // Starts an approach toward newOffset; its first pass runs inside this call.
    void SetCameraOffsetAsync(const Engine::Vector3& newOffset);
    Engine::Routine OffsetApproach(Engine::Vector3 newOffset, Engine::CancellationToken token);
    Engine::Routine DieProcess(Engine::CancellationToken token);
    // The camera carrying the follow offset, looked up anew at every use; nullptr when unset.
    Engine::VirtualCamera* FollowOffsetCamera() const { return _playerMoveCamera.Get(); }
    // False (after a warning naming what) when a handler runs before Init or without a camera.
    bool CanRun(const char* what) const;

    Engine::Ref<Engine::VirtualCamera> _playerMoveCamera;  // set in the scene
    Services::Data::GameSettings::CameraSettings _settings;
    std::optional<Engine::CancellationSource> _cts;     // the running offset approach's source
    std::optional<Engine::CancellationSource> _dieCts;  // the death routine's own source
    Engine::Ref<Character::Player::PlayerController> _player;
    Engine::Vector3 _startCameraOffset{0};
    bool _initialised = false;
};

}  // namespace Gameplay::Level
