#pragma once
// PausePanel: the pause button of the in-game screen and the panel it opens. While the panel is
// open the game is paused (Runtime::SetPaused: no game time passes; the panel's buttons still
// answer) and so are its sounds (AudioSystem::SetPaused: those playing hold, the panel's clicks
// sound). The panel holds the sound and vibration switches (PlayerSwitches: saved at once, in
// force at once) and the resume button, which closes it. The window losing focus, or the page
// being hidden, opens it too while a level is being played (the in-game screen shows).
//
// Fields, set in the scene: the pause button, the panel object (inactive until opened), the two
// switch buttons with the image that shows each one's state and its "ON"/"OFF" text, the off
// marks (shown while a switch is off), and the resume button. Each is optional.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace Presentation {

class PausePanel : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<PausePanel>& type);

    void OnCreate() override;
    void OnDestroy() override;
    // Leaving the level (the screen hidden, the scene unloaded) never leaves the game paused.
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;

    // Opens the panel and pauses the game; nothing when the component is not active and enabled.
    void Open();
    // Closes the panel and lets the game run on.
    void Close();
    bool IsOpen() const { return _open; }

private:
    void OnClickPause() { Open(); }
    void OnClickResume() { Close(); }
    void OnClickSound();
    void OnClickVibration();
    // The switches' look from the saved values.
    void ShowSwitches();

    Engine::Ref<Engine::Button> _pauseButton;
    Engine::Ref<Engine::GameObject> _panel;
    Engine::Ref<Engine::Button> _soundButton;
    Engine::Ref<Engine::Image> _soundImage;
    Engine::Ref<Engine::Text> _soundText;
    Engine::Ref<Engine::GameObject> _soundOffMark;
    Engine::Ref<Engine::Button> _vibrationButton;
    Engine::Ref<Engine::Image> _vibrationImage;
    Engine::Ref<Engine::Text> _vibrationText;
    Engine::Ref<Engine::GameObject> _vibrationOffMark;
    Engine::Ref<Engine::Button> _resumeButton;
    bool _open = false;
};

}  // namespace Presentation
