/*
 * Turns three player events into timed changes on one virtual camera. Each handler first passes
 * CanRun, then replaces a cancellation source and starts a coroutine that works across frames. The
 * two wrap events share _cts, so one glide replaces another, while death uses _dieCts for a shake,
 * a wait and a new look-at target. Init has to come before the first event, because the settings
 * and the start offset are taken there.
 */
#include "game/level/CameraController.h"

#include <algorithm>

#include "engine/async/RoutineScheduler.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/player/PlayerController.h"

namespace Gameplay::Level {

using namespace Services::Events;

void CameraController::Describe(Engine::TypeBuilder<CameraController>& type) {
    type.Field("_playerMoveCamera", &CameraController::_playerMoveCamera);
}

void CameraController::OnCreate() {
    // No instant notify: channels keep their last record across scene loads, so an old death would
    // otherwise reach this handler at once, before Init.
    EventBus<PlayerDieEvent>::AddListener(this, &CameraController::OnDieProcessHandlerAsync, false);
    EventBus<PlayerStartWrap>::AddListener(this, &CameraController::OnStartWrapHandler, false);
    EventBus<PlayerStopWrap>::AddListener(this, &CameraController::OnStopWrapHandler, false);
}

void CameraController::OnDestroy() {
    // The bus holds plain pointers and outlives this component, so an entry left behind would be
    // called on a destroyed object.
    EventBus<PlayerDieEvent>::RemoveListener(this, &CameraController::OnDieProcessHandlerAsync);
    EventBus<PlayerStartWrap>::RemoveListener(this, &CameraController::OnStartWrapHandler);
    EventBus<PlayerStopWrap>::RemoveListener(this, &CameraController::OnStopWrapHandler);
    CancelTask();
}

void CameraController::Init(const Services::Data::GameSettings::CameraSettings& settings,
                            Character::Player::PlayerController* player) {
    _settings = settings;
    _player = player;
    _initialised = true;
    // A level without its camera still plays (the level flow's own test scenes have none); the
    // first glide or death that needs it says what is missing.
    if (Engine::VirtualCamera* camera = FollowOffsetCamera()) {
        _startCameraOffset = camera->FollowOffset();
        SetCameraPriority(MOVE_CAMERA_PRIORITY);
    }
}

void CameraController::SetCameraPriority(int priority) {
    if (Engine::VirtualCamera* camera = FollowOffsetCamera()) camera->SetPriority(priority);
}

bool CameraController::CanRun(const char* what) const {
    if (!_initialised) {
        Engine::Log::Warning(GetGameObject().Name() + ": CameraController got " + what + " before Init, ignored");
        return false;
    }
    if (!FollowOffsetCamera()) {
        Engine::Log::Warning(GetGameObject().Name() + ": CameraController has no _playerMoveCamera, " + what + " ignored");
        return false;
    }
    return true;
}

void CameraController::OnStartWrapHandler(const PlayerStartWrap&) {
    if (CanRun("PlayerStartWrap")) SetCameraOffsetAsync(_settings.WrappingCameraOffset());
}

void CameraController::OnStopWrapHandler(const PlayerStopWrap&) {
    if (CanRun("PlayerStopWrap")) SetCameraOffsetAsync(_startCameraOffset);
}

void CameraController::SetCameraOffsetAsync(const Engine::Vector3& newOffset) {
    // The cancel must precede emplace, which destroys the old source. The earlier glide then ends
    // at its token test when it next resumes.
    if (_cts) _cts->Cancel();
    _cts.emplace();
    Engine::StartRoutine(*this, OffsetApproach(newOffset, _cts->Token()));
}

// The target is taken by value: the coroutine keeps its own copy across frames, where a reference
// could outlive what it names.
Engine::Routine CameraController::OffsetApproach(Engine::Vector3 newOffset, Engine::CancellationToken token) {
    for (;;) {
        if (token.IsCancellationRequested()) co_return;
        Engine::VirtualCamera* camera = FollowOffsetCamera();
        if (!camera) co_return;
        const Engine::Vector3 cur = camera->FollowOffset();
        const Engine::Vector3 gap = cur - newOffset;
        // Summed in this order so the stop test is the same on every platform.
        if ((gap.x * gap.x + gap.y * gap.y) + gap.z * gap.z < 0.000001f) co_return;
        // With a frame of 0.02 s and a speed of 5, t is 0.1, so a gap of 2 shrinks to 1.8, then
        // 1.62. The upper clamp makes a long frame land on the target instead of passing it.
        const float t = std::clamp(Engine::Time::DeltaTime() * _settings.OffsetChangeSpeed(), 0.0f, 1.0f);
        // From the current value, not the routine's start: each frame closes t of what is left.
        camera->SetFollowOffset(cur + (newOffset - cur) * t);
        co_await Engine::NextFrame();
    }
}

void CameraController::OnDieProcessHandlerAsync(const PlayerDieEvent&) {
    if (!CanRun("PlayerDieEvent")) return;
    // A second death event restarts the wait, so the shake runs its full time from the latest one.
    if (_dieCts) _dieCts->Cancel();
    _dieCts.emplace();
    Engine::StartRoutine(*this, DieProcess(_dieCts->Token()));
}

Engine::Routine CameraController::DieProcess(Engine::CancellationToken token) {
    ShakeCamera(true);
    co_await Engine::Milliseconds(DIE_SHAKE_MILLISECONDS);
    // A cancelled routine leaves without touching the noise gains, so it cannot stop the shake of
    // the routine that replaced it.
    if (token.IsCancellationRequested()) co_return;
    ShakeCamera(false);
    SwitchToDieCamera();
}

void CameraController::ShakeCamera(bool isShake) {
    // Looked up again because the camera may have gone during the death wait, after CanRun passed.
    Engine::VirtualCamera* camera = FollowOffsetCamera();
    if (!camera) return;
    camera->SetAmplitudeGain(isShake ? _settings.AmplitudeGain() : 0.0f);
    camera->SetFrequencyGain(isShake ? _settings.FrequencyGain() : 0.0f);
}

void CameraController::SwitchToDieCamera() {
    Engine::VirtualCamera* camera = FollowOffsetCamera();
    if (!camera) return;
    camera->SetLookAt(_player ? _player->DieLookPoint() : nullptr);
}

void CameraController::CancelTask() {
    // Pointers let reset empty the members themselves; a source that is not there is skipped, so a
    // repeated call does nothing.
    for (std::optional<Engine::CancellationSource>* source : {&_cts, &_dieCts}) {
        if (*source) {
            (*source)->Cancel();
            (*source)->Dispose();
        }
        source->reset();
    }
}

}  // namespace Gameplay::Level

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::CameraController);
