/*
 * Switches the level's screens on bus events and sends button clicks back out as events.
 * GameInitCompleteEvent shows the in-game screen and hides the other two; a win or a loss then
 * swaps it for the matching screen. A win needs two events in order: GameCompletedEvent shows the
 * win screen with the continue button hidden, then SaveMoneyEvent starts the money count whose
 * callback reveals the button. In the reverse order, a count already finished would have its
 * button hidden again.
 */
#include "game/ui/GameViewController.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/ui/MoneyView.h"

namespace Gameplay::Level::UI {

using namespace Services::Events;

namespace {
// An unset screen is skipped, so the handlers below need no checks of their own.
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool isActive) {
    if (object) object->SetActive(isActive);
}
}  // namespace

void GameViewController::Describe(Engine::TypeBuilder<GameViewController>& type) {
    type.Field("_continueButton", &GameViewController::_continueButton)
        .Field("_restartButton", &GameViewController::_restartButton)
        .Field("_inGameScreen", &GameViewController::_inGameScreen)
        .Field("_winScreen", &GameViewController::_winScreen)
        .Field("_loseScreen", &GameViewController::_loseScreen)
        .Field("_moneyView", &GameViewController::_moneyView);
}

void GameViewController::OnCreate() {
    // Only the money view's count shows the continue button: without it a won level is a dead end.
    if (!_moneyView)
        Engine::Log::Warning(GetGameObject().Name() +
                             ": GameViewController has no _moneyView, so the continue button never shows after a win");
    if (_continueButton) _continueButton->AddListener(*this, &GameViewController::OnClickContinue);
    if (_restartButton) _restartButton->AddListener(*this, &GameViewController::OnClickRestart);
    EventBus<GameInitCompleteEvent>::AddListener(this, &GameViewController::Init, false);
    EventBus<GameLoseEvent>::AddListener(this, &GameViewController::ShowLoseScreen, false);
    EventBus<GameCompletedEvent>::AddListener(this, &GameViewController::ShowWinScreen, false);
    EventBus<SaveMoneyEvent>::AddListener(this, &GameViewController::ShowWinScreenButton, false);
}

// Mirrors OnCreate pair by pair; a listener added there needs its removal here, or it stays
// registered after this component is gone.
void GameViewController::OnDestroy() {
    if (_continueButton) _continueButton->RemoveListener(*this, &GameViewController::OnClickContinue);
    if (_restartButton) _restartButton->RemoveListener(*this, &GameViewController::OnClickRestart);
    EventBus<GameInitCompleteEvent>::RemoveListener(this, &GameViewController::Init);
    EventBus<GameLoseEvent>::RemoveListener(this, &GameViewController::ShowLoseScreen);
    EventBus<GameCompletedEvent>::RemoveListener(this, &GameViewController::ShowWinScreen);
    EventBus<SaveMoneyEvent>::RemoveListener(this, &GameViewController::ShowWinScreenButton);
}

// Resets the screens only. The buttons keep whatever visible and interactable state they had.
void GameViewController::Init(const GameInitCompleteEvent&) {
    EnableInGameScreen(true);
    EnableWinScreen(false);
    EnableLoseScreen(false);
}

// Does not touch the lose screen, and ShowLoseScreen does not touch the win screen: both rely on
// Init having hidden them.
void GameViewController::ShowWinScreen(const GameCompletedEvent&) {
    EnableInGameScreen(false);
    EnableWinScreen(true);
    // Hidden until the reward has been counted, whatever the scene authored.
    if (_continueButton) _continueButton->GetGameObject().SetActive(false);
}

void GameViewController::ShowWinScreenButton(const SaveMoneyEvent& evt) {
    if (!_moneyView) return;
    // The callback runs later, when the count is done, so it captures a copy of the button
    // reference and not this. It then does not depend on the controller still existing, and the
    // reference is tested when the callback runs.
    Engine::Ref<Engine::Button> button = _continueButton;
    _moneyView->ShowMoneyWithAnimation(evt.StartSum, evt.CurrentSum, [button] {
        if (button) button->GetGameObject().SetActive(true);
    });
}

void GameViewController::ShowLoseScreen(const GameLoseEvent&) {
    EnableInGameScreen(false);
    EnableLoseScreen(true);
}

void GameViewController::OnClickContinue() {
    EventBus<PressContinueEvent>::RaiseRegistrationInfo(PressContinueEvent{});
    // Only after the event has been handled: every later click is ignored.
    if (_continueButton) _continueButton->SetInteractable(false);
}

void GameViewController::OnClickRestart() {
    // Same order as in OnClickContinue: the event goes out while the button is still interactable,
    // and _restartButton is checked only afterwards, since a handler may have changed the scene.
    EventBus<PressRestartEvent>::RaiseRegistrationInfo(PressRestartEvent{});
    if (_restartButton) _restartButton->SetInteractable(false);
}

void GameViewController::EnableInGameScreen(bool isActive) { SetActive(_inGameScreen, isActive); }
void GameViewController::EnableWinScreen(bool isActive) { SetActive(_winScreen, isActive); }
void GameViewController::EnableLoseScreen(bool isActive) { SetActive(_loseScreen, isActive); }

}  // namespace Gameplay::Level::UI

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::UI::GameViewController);
