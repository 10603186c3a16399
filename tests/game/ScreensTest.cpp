// The game screens from the game's prefab: which screen each outcome shows, the continue button
// held back until the reward has been counted, and buttons that ask only once.

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/events/Events.h"
#include "tests/game/fixtures/screens/ScreensWorld.h"

namespace Testing {
namespace {

using namespace Services::Events;

TEST(ScreensTest, AWinShowsItsScreenAndTheContinueButtonOnlyOnceTheRewardIsCounted) {
    // Raised before the screens exist: not replayed to them.
    EventBus<GameLoseEvent>::RaiseRegistrationInfo({});
    ScreensWorld w("Screens");
    EXPECT_FALSE(w.Active("LoseScreen"));

    EventBus<GameInitCompleteEvent>::RaiseRegistrationInfo({});
    EXPECT_TRUE(w.Active("InGameScreen"));
    EXPECT_FALSE(w.Active("WinScreen"));
    EXPECT_FALSE(w.Active("LoseScreen"));

    // The prefab authors the button visible: the win hides it all the same.
    ASSERT_TRUE(w.Object("ContinueButton").ActiveSelf());
    EventBus<GameCompletedEvent>::RaiseRegistrationInfo({});
    EXPECT_FALSE(w.Active("InGameScreen"));
    EXPECT_TRUE(w.Active("WinScreen"));
    EXPECT_FALSE(w.Active("ContinueButton"));
    EXPECT_FALSE(w.Active("LoseScreen")) << "the win leaves the lose screen alone";

    // What the level flow sends: nothing earned, counted from 100.
    SaveMoneyEvent money;
    money.StartSum = 100;
    money.CurrentSum = 0;
    EventBus<SaveMoneyEvent>::RaiseRegistrationInfo(money);
    EXPECT_EQ(w.Get<Engine::Text>("MoneyText").GetText(), "100");
    int shownAfter = 0;
    while (!w.Active("ContinueButton") && shownAfter < 120) {
        w.Frames(1);
        ++shownAfter;
    }
    ASSERT_TRUE(w.Active("ContinueButton")) << "the first coin in completes a count of 0";
    // Ten frames to make the coins, then a burst of at least 0.2 s that stays clear of the counter.
    EXPECT_GT(shownAfter, 10 + 12);
    EXPECT_EQ(w.Get<Engine::Text>("MoneyText").GetText(), "100");

    // It comes in with a short scale and fade, and takes taps once it is in.
    auto& button = w.Get<Engine::Button>("ContinueButton");
    EXPECT_FALSE(button.Interactable());
    EXPECT_LT(w.Object("ContinueButton").GetTransform().LocalScale().x, 1.0f);
    w.Frames(20);
    EXPECT_TRUE(button.Interactable());
    EXPECT_EQ(w.Object("ContinueButton").GetTransform().LocalScale().x, 1.0f);
    button.Click();
    EXPECT_EQ(w.Take(), "event PressContinueEvent\n");
    EXPECT_FALSE(button.Interactable());
    button.Click();
    EXPECT_EQ(w.Take(), "") << "a second click asks for nothing";
    w.Frames(60);
    EXPECT_TRUE(w.Active("ContinueButton")) << "later coins only show it again";
}

TEST(ScreensTest, ALossShowsTheLoseScreenAtOnceButBringsItInOnlyAfterThePunchAndRestartAsksOnce) {
    ScreensWorld w("Screens");
    auto& overlay = w.Get<Engine::Image>("LoseScreen");
    auto& title = w.Get<Engine::Text>("LoseTitle");
    auto& restart = w.Get<Engine::Button>("RestartButton");
    const float overlayAlpha = overlay.GetColor().a;
    const float titleAlpha = title.GetColor().a;
    EventBus<GameInitCompleteEvent>::RaiseRegistrationInfo({});
    EventBus<GameLoseEvent>::RaiseRegistrationInfo({});
    EXPECT_FALSE(w.Active("InGameScreen"));
    EXPECT_TRUE(w.Active("LoseScreen")) << "the screen is up in the frame of the loss";
    EXPECT_FALSE(w.Active("WinScreen"));

    // The player is caught: the punch, the shake and the look at the player are seen through it.
    w.Frames(60);
    EXPECT_EQ(overlay.GetColor().a, 0.0f);
    EXPECT_EQ(title.GetColor().a, 0.0f);
    restart.Click();
    EXPECT_EQ(w.Take(), "") << "a restart that cannot be seen takes no tap";

    // The punch lands: the overlay, the title and the button come in one after the other, fully in
    // a second and a half later at most, and never before 0.7 s.
    EventBus<PlayerDieEvent>::RaiseRegistrationInfo({});
    int frames = 0;
    while (frames < 120 && !restart.Interactable()) {
        w.Frames(1);
        ++frames;
        if (frames <= 42) {
            EXPECT_EQ(overlay.GetColor().a, 0.0f) << frames;
        }
    }
    EXPECT_GT(frames, 60);
    EXPECT_LE(frames, 90);
    EXPECT_EQ(overlay.GetColor().a, overlayAlpha);
    EXPECT_EQ(title.GetColor().a, titleAlpha);
    EXPECT_EQ(w.Object("LoseTitle").GetTransform().LocalScale().x, 1.0f);

    restart.Click();
    restart.Click();
    EXPECT_EQ(w.Take(), "event PressRestartEvent\n");

    // Gone with its scene, it leaves nothing bound on the bus (the controller's listener, the
    // screens' sounds' and their vibration's).
    const int before = EventBus<GameLoseEvent>::ListenerCount();
    w.Runtime().Destroy(w.Object("GameScreens"));
    w.Frames(1);
    EXPECT_EQ(EventBus<GameLoseEvent>::ListenerCount(), before - 3);
    EventBus<GameLoseEvent>::RaiseRegistrationInfo({});
}

TEST(ScreensTest, ScreensWithoutTheirMoneyViewSayThatAWinWouldNeverShowContinue) {
    ScreensWorld w("ScreensWithoutMoneyView");
    EXPECT_EQ(w.log.Count(Engine::LogLevel::Warning,
                          "GameScreens: GameViewController has no _moneyView, so the continue button never shows after a win"),
              1);
}

}  // namespace
}  // namespace Testing
