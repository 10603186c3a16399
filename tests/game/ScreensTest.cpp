// The game screens from the game's prefab: which screen each outcome shows, the continue button
// held back until the reward has been counted, and buttons that ask only once.

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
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

    auto& button = w.Get<Engine::Button>("ContinueButton");
    button.Click();
    EXPECT_EQ(w.Take(), "event PressContinueEvent\n");
    EXPECT_FALSE(button.Interactable());
    button.Click();
    EXPECT_EQ(w.Take(), "") << "a second click asks for nothing";
    w.Frames(60);
    EXPECT_TRUE(w.Active("ContinueButton")) << "later coins only show it again";
}

TEST(ScreensTest, ALossShowsTheLoseScreenAndRestartAsksOnce) {
    ScreensWorld w("Screens");
    EventBus<GameInitCompleteEvent>::RaiseRegistrationInfo({});
    EventBus<GameLoseEvent>::RaiseRegistrationInfo({});
    EXPECT_FALSE(w.Active("InGameScreen"));
    EXPECT_TRUE(w.Active("LoseScreen"));
    EXPECT_FALSE(w.Active("WinScreen"));

    auto& restart = w.Get<Engine::Button>("RestartButton");
    restart.Click();
    restart.Click();
    EXPECT_EQ(w.Take(), "event PressRestartEvent\n");

    // Gone with its scene, it leaves nothing bound on the bus.
    const int before = EventBus<GameLoseEvent>::ListenerCount();
    w.Runtime().Destroy(w.Object("GameScreens"));
    w.Frames(1);
    EXPECT_EQ(EventBus<GameLoseEvent>::ListenerCount(), before - 1);
    EventBus<GameLoseEvent>::RaiseRegistrationInfo({});
}

}  // namespace
}  // namespace Testing
