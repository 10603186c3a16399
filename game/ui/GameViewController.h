#pragma once
// GameViewController: shows the in-game, win or lose screen as the level's outcome events arrive,
// starts the coin reward on a win (the continue button appears once it has been counted), and turns
// clicks on continue and restart into PressContinueEvent and PressRestartEvent. It listens from
// creation to destruction; events raised before it existed are not replayed to it.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/events/Events.h"

namespace Gameplay::Level::UI::Money {
class MoneyView;
}

namespace Engine {
class Button;
}

namespace Gameplay::Level::UI {

class GameViewController : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<GameViewController>& type);

    void OnCreate() override;
    void OnDestroy() override;

    // The reward view whose count shows the continue button, or nullptr when it is not set.
    Money::MoneyView* GetMoneyView() const { return _moneyView.Get(); }

private:
    void Init(const Services::Events::GameInitCompleteEvent& obj);
    void ShowWinScreen(const Services::Events::GameCompletedEvent& obj);
    void ShowWinScreenButton(const Services::Events::SaveMoneyEvent& evt);
    void ShowLoseScreen(const Services::Events::GameLoseEvent& obj);
    void OnClickContinue();
    void OnClickRestart();
    void EnableInGameScreen(bool isActive);
    void EnableWinScreen(bool isActive);
    void EnableLoseScreen(bool isActive);

    // All set in the scene.
    Engine::Ref<Engine::Button> _continueButton;
    Engine::Ref<Engine::Button> _restartButton;
    Engine::Ref<Engine::GameObject> _inGameScreen;
    Engine::Ref<Engine::GameObject> _winScreen;
    Engine::Ref<Engine::GameObject> _loseScreen;
    Engine::Ref<Money::MoneyView> _moneyView;
};

}  // namespace Gameplay::Level::UI
