// The boss from the game's prefab (three zones of two tapes each) and the boss bar from its
// prefab: the health the boss reports wrap by wrap, and what the bar shows of it.

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "game/enemies/EnemyBoss.h"
#include "game/enemies/WrappingZone.h"
#include "engine/ui/Text.h"
#include "game/ui/HealthWidget.h"
#include "tests/game/fixtures/screens/ScreensWorld.h"

namespace Testing {
namespace {

using Gameplay::Level::Character::Enemies::EnemyBoss;
using Gameplay::Level::WrappingItem::WrappingZone;
using TypeZone = WrappingZone::TypeZone;

// The world has to be declared before points, whose initialiser looks up the player in it. The
// player is the only roaming point the bosses get.
struct BossFight {
    ScreensWorld w{"BossFight"};
    std::vector<Engine::Ref<Engine::Transform>> points{&w.Object("Player").GetTransform()};

    // Finds the zone by its type among the boss's children. A missing type is recorded as a
    // failure and the first zone is returned so the test can go on, which needs a boss with at
    // least one zone.
    WrappingZone& Zone(const std::string& boss, TypeZone type) {
        std::vector<WrappingZone*> zones;
        w.Object(boss).GetComponentsInChildren(zones, true);
        for (WrappingZone* zone : zones)
            if (zone->Type() == type) return *zone;
        ADD_FAILURE() << boss << " has no zone " << int(type);
        return *zones.front();
    }
    // Init comes before Activate. Together they report the start of the fight and then full
    // health, the two events the tests expect first.
    void Start(const std::string& boss) {
        EnemyBoss& enemy = w.Get<EnemyBoss>(boss);
        enemy.Init(w.Object("Player").GetTransform(), points);
        enemy.Activate();
    }
    void Wrap(const std::string& boss, TypeZone type) {
        WrappingZone& zone = Zone(boss, type);
        zone.StartWrap();
        zone.EndWrap();
    }
};

TEST(BossTest, HealthFallsWithEveryWrapAndIsZeroOnceTwoZonesAreFinished) {
    BossFight f;
    EXPECT_FALSE(f.w.Active("BossFace"));
    EXPECT_FALSE(f.w.Active("BarFill"));

    struct Step {
        const char* what;
        TypeZone zone;
        const char* events;
    };
    // Three zones of two tapes make six wraps, and each takes a sixth: 5/6 is 0.833333, 4/6 is
    // 0.666667, 3/6 is 0.5 and 2/6 is 0.333333. The wrap that finishes a zone reports twice. With
    // the second finished zone the second report jumps to 0, although two tapes on the legs are
    // still unused. The steps build on each other, so their order matters.
    const std::vector<Step> steps = {
        {"first wrap on the head", TypeZone::HEAD, "event BossTakeDamageEvent 0.833333 0\n"},
        {"second wrap on the head: the wrap, then the finished zone", TypeZone::HEAD,
         "event BossTakeDamageEvent 0.666667 0\nevent BossTakeDamageEvent 0.666667 0\n"},
        {"first wrap on the hands", TypeZone::HANDS, "event BossTakeDamageEvent 0.5 0\n"},
        {"second wrap on the hands: two zones finished", TypeZone::HANDS,
         "event BossTakeDamageEvent 0.333333 0\nevent BossTakeDamageEvent 0 1\n"},
    };
    f.Start("Boss");
    EXPECT_EQ(f.w.Take(), "event BossInitEvent\nevent BossTakeDamageEvent 1 0\n");
    EXPECT_TRUE(f.w.Active("BossFace"));
    EXPECT_TRUE(f.w.Active("BarFill"));
    for (const Step& step : steps) {
        f.Wrap("Boss", step.zone);
        EXPECT_EQ(f.w.Take(), step.events) << step.what;
    }
    EXPECT_FALSE(f.w.Get<EnemyBoss>("Boss").IsAlive());
    // The legs were never wrapped, so only the defeat can keep this wrap silent.
    f.Wrap("Boss", TypeZone::LEGS);
    EXPECT_EQ(f.w.Take(), "") << "a defeated boss reports nothing more";

    // The last report starts a tween to 0.33 and one to 0 in the same frame: the bar ends empty.
    f.w.Frames(40);
    EXPECT_EQ(f.w.Get<Engine::Image>("BarFill").FillAmount(), 0.0f);
    EXPECT_EQ(f.w.Get<Engine::Animator>("BossBar").CurrentStateName(0), "Death");
    EXPECT_TRUE(f.w.Active("BossFace")) << "what death does to the bar is the animation's";
}

TEST(BossTest, ABossWithOneZoneReportsZeroWhenItIsFinishedButStaysUp) {
    BossFight f;
    f.Start("LoneBoss");
    f.Wrap("LoneBoss", TypeZone::HEAD);
    // One zone of two tapes halves the health per wrap: 1, 0.5, 0. Both reports of the finishing
    // wrap end in 1 although the boss is still alive, so that last figure goes with zero health
    // and not with defeat.
    f.Wrap("LoneBoss", TypeZone::HEAD);
    EXPECT_EQ(f.w.Take(),
              "event BossInitEvent\nevent BossTakeDamageEvent 1 0\n"
              "event BossTakeDamageEvent 0.5 0\nevent BossTakeDamageEvent 0 1\nevent BossTakeDamageEvent 0 1\n");
    EXPECT_TRUE(f.w.Get<EnemyBoss>("LoneBoss").IsAlive()) << "defeat needs two finished zones";
}

TEST(BossTest, WithoutABossTheBarStaysHidden) {
    ScreensWorld w("Screens");
    // Gives the bar two seconds' worth of frames at 60 a second in which it could wrongly appear.
    w.Frames(120);
    EXPECT_FALSE(w.Active("BossFace"));
    EXPECT_FALSE(w.Active("BarFill"));
}

TEST(BossTest, TheHealthWidgetShowsItsCountWithTheSignAfterTheXOrTheDoneIcon) {
    ScreensWorld w("Screens");
    auto& widget = w.Get<Gameplay::Level::UI::Boss::HealthWidget>("Widget");
    // Shows the done icon first, so that Init has something to undo and the checks after it can't
    // pass on the fixture's initial state alone.
    widget.ShowDone();
    EXPECT_FALSE(w.Active("Count"));
    EXPECT_TRUE(w.Active("Done"));
    widget.Init();
    EXPECT_TRUE(w.Active("Count"));
    EXPECT_FALSE(w.Active("Done"));
    // Zero and negative amounts are shown as they are, not clamped or hidden.
    for (const auto& [amount, text] : std::vector<std::pair<int, const char*>>{{3, "x3"}, {0, "x0"}, {-2, "x-2"}}) {
        widget.SetCounter(amount);
        EXPECT_EQ(w.Get<Engine::Text>("Count").GetText(), text);
    }
}

}  // namespace
}  // namespace Testing
