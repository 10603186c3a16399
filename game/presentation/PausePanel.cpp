/*
 * Turns clicks and the loss of focus into two transitions, Open and Close, which the _open flag
 * keeps from running twice in a row. Open shows the panel and pauses the audio system and the
 * runtime; Close lifts both pauses. The switch buttons write through PlayerSwitches, and the look
 * is then redrawn from the saved values, so no copy of them is held here. Listeners added in
 * OnCreate come off in OnDestroy.
 */
#include "game/presentation/PausePanel.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/PlayerSwitches.h"
#include "game/presentation/UiPieces.h"

namespace Presentation {

namespace {
// A switch that is on is blue (the resume button is green), one that is off grey.
const Engine::Color SWITCH_ON = Rgb(0x2f7de1);
const Engine::Color SWITCH_OFF = Rgb(0x8a93a6);

// Colour, word and off mark follow the one flag, so they cannot disagree; a null part is skipped.
void ShowSwitch(bool on, Engine::Image* image, Engine::Text* text, Engine::GameObject* offMark) {
    if (image) image->SetColor(on ? SWITCH_ON : SWITCH_OFF);
    if (text) text->SetText(on ? "ON" : "OFF");
    if (offMark) offMark->SetActive(!on);
}
}  // namespace

// The strings are the names under which the scene sets these fields.
void PausePanel::Describe(Engine::TypeBuilder<PausePanel>& type) {
    type.Field("_pauseButton", &PausePanel::_pauseButton)
        .Field("_panel", &PausePanel::_panel)
        .Field("_soundButton", &PausePanel::_soundButton)
        .Field("_soundImage", &PausePanel::_soundImage)
        .Field("_soundText", &PausePanel::_soundText)
        .Field("_soundOffMark", &PausePanel::_soundOffMark)
        .Field("_vibrationButton", &PausePanel::_vibrationButton)
        .Field("_vibrationImage", &PausePanel::_vibrationImage)
        .Field("_vibrationText", &PausePanel::_vibrationText)
        .Field("_vibrationOffMark", &PausePanel::_vibrationOffMark)
        .Field("_resumeButton", &PausePanel::_resumeButton);
}

void PausePanel::OnCreate() {
    // An unset button simply gets no listener.
    if (_pauseButton) _pauseButton->AddListener(*this, &PausePanel::OnClickPause);
    if (_resumeButton) _resumeButton->AddListener(*this, &PausePanel::OnClickResume);
    if (_soundButton) _soundButton->AddListener(*this, &PausePanel::OnClickSound);
    if (_vibrationButton) _vibrationButton->AddListener(*this, &PausePanel::OnClickVibration);
    ShowSwitches();
}

void PausePanel::OnDestroy() {
    // Takes off the same pairs OnCreate added, so a button added there needs its line here too.
    if (_pauseButton) _pauseButton->RemoveListener(*this, &PausePanel::OnClickPause);
    if (_resumeButton) _resumeButton->RemoveListener(*this, &PausePanel::OnClickResume);
    if (_soundButton) _soundButton->RemoveListener(*this, &PausePanel::OnClickSound);
    if (_vibrationButton) _vibrationButton->RemoveListener(*this, &PausePanel::OnClickVibration);
}

void PausePanel::OnDisable() {
    if (_open) Close();
}

void PausePanel::OnApplicationFocus(bool hasFocus) {
    // Only losing focus acts. Getting it back leaves the panel open, and the player resumes by the
    // button.
    if (!hasFocus) Open();
}

void PausePanel::Open() {
    // The second test keeps a loss of focus from pausing the game while this component is not in
    // play.
    if (_open || !IsActiveAndEnabled()) return;
    _open = true;
    // The saved values may have changed since the last drawing, so the look is refreshed before
    // the panel shows.
    ShowSwitches();
    if (_panel) _panel->SetActive(true);
    if (_pauseButton) _pauseButton->GetGameObject().SetActive(false);
    Engine::Runtime& runtime = GetGameObject().GetScene().GetRuntime();
    // The sounds playing hold where they are while paused (the tape stretching goes on after);
    // the panel's own clicks still sound.
    runtime.GetSystem<Engine::AudioSystem>().SetPaused(true);
    runtime.SetPaused(true);
    Engine::Log::Message("pause: the panel is open and the game holds");
}

void PausePanel::Close() {
    // Without this, a stray call would lift a pause that this panel had not set.
    if (!_open) return;
    _open = false;
    if (_panel) _panel->SetActive(false);
    if (_pauseButton && IsActiveAndEnabled()) _pauseButton->GetGameObject().SetActive(true);
    Engine::Runtime& runtime = GetGameObject().GetScene().GetRuntime();
    runtime.GetSystem<Engine::AudioSystem>().SetPaused(false);
    runtime.SetPaused(false);
    Engine::Log::Message("pause: the game plays on");
}

void PausePanel::OnClickSound() {
    Engine::Runtime& runtime = GetGameObject().GetScene().GetRuntime();
    // Flips the saved value, not the shown one, and the redraw after it reads the new value back.
    PlayerSwitches::SetSoundOn(runtime, !PlayerSwitches::SoundOn(runtime));
    ShowSwitches();
}

void PausePanel::OnClickVibration() {
    Engine::Runtime& runtime = GetGameObject().GetScene().GetRuntime();
    PlayerSwitches::SetVibrationOn(runtime, !PlayerSwitches::VibrationOn(runtime));
    ShowSwitches();
}

// Redraws both switches whichever changed, after creation, on opening and after a click.
void PausePanel::ShowSwitches() {
    Engine::Runtime& runtime = GetGameObject().GetScene().GetRuntime();
    ShowSwitch(PlayerSwitches::SoundOn(runtime), _soundImage.Get(), _soundText.Get(), _soundOffMark.Get());
    ShowSwitch(PlayerSwitches::VibrationOn(runtime), _vibrationImage.Get(), _vibrationText.Get(), _vibrationOffMark.Get());
}

}  // namespace Presentation

TAPEWISE_REGISTER_COMPONENT(Presentation::PausePanel);
