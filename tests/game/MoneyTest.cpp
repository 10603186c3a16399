// The coin reward on the game's screens prefab: coins made hidden one per frame, launched one per
// frame, counted as they enter the counter; how sums split over the coins; and an emission whose
// emitter or view goes away half way.

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Text.h"
#include "game/ui/CoinView.h"
#include "game/ui/MoneyCounter.h"
#include "game/ui/MoneyEmiter.h"
#include "game/ui/MoneyView.h"
#include "tests/game/fixtures/screens/ScreensWorld.h"

namespace Testing {
namespace {

using Gameplay::Level::UI::Money::MoneyEmiter;
using Gameplay::Level::UI::Money::MoneyView;

// The world is declared first because members initialise in declaration order and both references
// are looked up in it.
struct Reward {
    ScreensWorld w{"Screens"};
    MoneyView& view = w.Get<MoneyView>("MoneyView");
    MoneyEmiter& emitter = w.Get<MoneyEmiter>("MoneyEmiter");
    int callbacks = 0;

    Reward() { w.Object("WinScreen").SetActive(true); }
    void Show(int start, int sum) {
        view.ShowMoneyWithAnimation(start, sum, [this] { ++callbacks; });
    }
    int ActiveCoins() const {
        int n = 0;
        for (const auto& coin : emitter.Coins()) n += coin && coin->GetGameObject().ActiveSelf();
        return n;
    }
    // A coin that is gone gives -999, which matches none of the expected sums, so the list keeps
    // its length and the comparison fails visibly.
    std::vector<int> Sums() const {
        std::vector<int> sums;
        for (const auto& coin : emitter.Coins()) sums.push_back(coin ? coin->GetSum() : -999);
        return sums;
    }
    std::string Text() { return w.Get<Engine::Text>("MoneyText").GetText(); }
};

TEST(MoneyTest, CoinsAreMadeHiddenOnePerFrameThenLaunchedOnePerFrameAndTheLastCarriesTheRemainder) {
    Reward r;
    r.Show(5, 105);
    EXPECT_EQ(r.Text(), "5");
    // The first coin exists as soon as Show returns, before any frame, so nine frames bring the
    // count to ten.
    for (int frame = 1; frame <= 9; ++frame) {
        EXPECT_EQ(r.emitter.Coins().size(), size_t(frame)) << "frame " << frame;
        EXPECT_EQ(r.ActiveCoins(), 0);
        r.w.Frames(1);
    }
    EXPECT_EQ(r.emitter.Coins().size(), 10u);
    // 105 / 10 is 10 in whole numbers; nine coins carry 90 and the last takes the remaining 15.
    EXPECT_EQ(r.Sums(), (std::vector<int>{10, 10, 10, 10, 10, 10, 10, 10, 10, 15}));
    for (int launched = 1; launched <= 10; ++launched) {
        r.w.Frames(1);
        EXPECT_EQ(r.ActiveCoins(), launched) << "one coin takes off per frame";
    }

    r.w.Frames(90);
    EXPECT_EQ(r.ActiveCoins(), 0) << "every coin is hidden as it is counted";
    EXPECT_EQ(r.Text(), "110");
    EXPECT_EQ(r.callbacks, 1) << "only the last coin completes 105";
}

// Ten coins of 0 leave the counted amount at the target of 0 each time, so each arrival calls
// back, ten in all.
TEST(MoneyTest, AZeroRewardCompletesOnTheFirstCoinAndEveryLaterCoinCallsBackAgain) {
    Reward r;
    r.Show(100, 0);
    r.w.Frames(120);
    EXPECT_EQ(r.Sums(), std::vector<int>(10, 0));
    EXPECT_EQ(r.callbacks, 10);
    EXPECT_EQ(r.Text(), "100");
}

TEST(MoneyTest, TheCoinsTogetherCarryTheWholeSumForAnyPartCount) {
    struct Case {
        int sum, parts;
        std::vector<int> sums;
    };
    // Part counts of 0 and -3 act as one coin. 3 / 5 is 0, leaving all 3 to the last coin; -7 / 2
    // truncates to -3, so the last carries -4.
    for (const Case& c : std::vector<Case>{{7, 0, {7}}, {7, -3, {7}}, {3, 5, {0, 0, 0, 0, 3}}, {-7, 2, {-3, -4}}}) {
        Reward r;
        r.emitter.Emit("Coin", c.sum, c.parts);
        r.w.Frames(int(c.sums.size()));
        EXPECT_EQ(r.Sums(), c.sums) << c.sum << " in " << c.parts;
    }
}

TEST(MoneyTest, AnEmissionWhoseViewOrEmitterGoesAwayLaunchesNothingMore) {
    {
        Reward r;
        r.Show(0, 50);
        // Three frames after Show only four of the ten coins are made, so the view goes while the
        // emitter is still making them.
        r.w.Frames(3);
        r.w.Runtime().Destroy(r.view);
        r.w.Frames(60);
        EXPECT_EQ(r.emitter.Coins().size(), 10u) << "the emitter finishes its coins";
        EXPECT_EQ(r.ActiveCoins(), 0) << "nobody is left to launch them";
        EXPECT_EQ(r.w.Get<Gameplay::Level::UI::Money::MoneyCounter>("MoneyCounter").EnterAmount(), 0) << "no coin reached the counter";
        EXPECT_EQ(r.callbacks, 0);
    }
    {
        Reward r;
        r.Show(0, 50);
        r.w.Frames(3);
        r.w.Runtime().Destroy(r.emitter.GetGameObject());
        // The checks below read the callbacks, the text and the log alone: ActiveCoins and Sums go
        // through the emitter reference, whose object has been destroyed. The text stays at the
        // start sum of 0.
        r.w.Frames(60);
        EXPECT_EQ(r.callbacks, 0);
        EXPECT_EQ(r.Text(), "0");
        EXPECT_EQ(r.w.log.Count(Engine::LogLevel::Error), 0);
    }
}

}  // namespace
}  // namespace Testing
