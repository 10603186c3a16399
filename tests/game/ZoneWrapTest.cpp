// Wrapping zones and wrappable items on their own: counting, progress, the order of the per-wrap
// callback and the completion event, refusing tape once finished, the effect and the end point.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/enemies/WrappingItem.h"
#include "game/enemies/WrappingZone.h"
#include "tests/game/fixtures/enemies/EnemyWorld.h"

namespace Testing {
namespace {

using Gameplay::Level::WrappingItem::WrappingZone;
using TypeZone = WrappingZone::TypeZone;

// Writes down what a zone tells its enemy, with what the zone reads at that moment.
struct ZoneListener {
    // Not owned. The end callback reads progress through this pointer, so Attach sets it before
    // handing the callbacks over.
    WrappingZone* zone = nullptr;
    // The two callbacks and the completion event all append here, so the order of entries is the
    // order in which the zone made its calls.
    std::vector<std::string> heard;

    // Both lambdas and the subscription hold this listener's address, so it must not be copied or
    // moved once attached.
    void Attach(WrappingZone& z) {
        zone = &z;
        z.Init([this] { heard.push_back("start"); },
               [this](TypeZone type) {
                   // std::to_string prints six decimals, so one wrap of three reads "0.333333" and
                   // two read "0.666667".
                   heard.push_back("end " + std::to_string(int(type)) + " progress " + std::to_string(zone->Progress()) +
                                   (zone->IsWrapping() ? " finished" : " open"));
               });
        // The tests undo this with the same object and method before they end: the listener is
        // declared after the world, so it is destroyed first.
        z.OnWrappingEvent().Add(this, &ZoneListener::OnFinished);
    }
    void OnFinished(TypeZone type) {
        heard.push_back("finished " + std::to_string(int(type)) + (zone->IsWrapping() ? " finished" : " open"));
    }
};

TEST(ZoneWrapTest, ZoneCountsWrapsReportsEachBeforeItsCompletionAndThenRefusesTape) {
    struct Case {
        const char* zone;
        int tapes;
        std::vector<std::string> heard;  // after all wraps
    };
    // In the last wrap the callback already reads progress 1 but the zone is still open; by the
    // time the completion event arrives it reads finished. Swapping those steps in the zone would
    // change these strings.
    const std::vector<Case> cases = {
        {"PlainZone", 1, {"end 1 progress 1.000000 open", "finished 1 finished"}},
        {"TripleZone", 3,
         {"end 2 progress 0.333333 open", "end 2 progress 0.666667 open", "end 2 progress 1.000000 open", "finished 2 finished"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        EnemyWorld world("Zones");
        WrappingZone& zone = world.Get<WrappingZone>(c.zone);
        EXPECT_TRUE(world.Get<Engine::BoxCollider>(c.zone).IsTrigger()) << "taps find zones through trigger volumes";
        ZoneListener listener;
        listener.Attach(zone);
        // For TripleZone, wrap 2 gives progress 2/3 and leaves a count of 3 - 2 = 1.
        for (int wrap = 1; wrap <= c.tapes; ++wrap) {
            EXPECT_FALSE(zone.IsWrapping());
            zone.EndWrap();
            EXPECT_FLOAT_EQ(zone.Progress(), float(wrap) / float(c.tapes));
            EXPECT_EQ(zone.WrappingCount(), c.tapes - wrap);
        }
        // No "start" entry is expected: EndWrap counts without a StartWrap before it.
        EXPECT_EQ(listener.heard, c.heard);
        EXPECT_TRUE(zone.IsWrapping());

        // Finished: neither operation counts, calls back or plays anything.
        listener.heard.clear();
        // An accepted start on PlainZone logs a warning about its missing effect, so an empty log
        // afterwards shows that the start was turned away before that step.
        world.log.Clear();
        zone.StartWrap();
        zone.EndWrap();
        EXPECT_TRUE(listener.heard.empty());
        EXPECT_FLOAT_EQ(zone.Progress(), 1.0f);
        EXPECT_EQ(zone.WrappingCount(), 0);
        EXPECT_EQ(world.log.Entries().size(), 0u);
        zone.OnWrappingEvent().Remove(&listener, &ZoneListener::OnFinished);
    }
}

TEST(ZoneWrapTest, DeactivatedZoneKeepsItsProgressRefusesTapeAndRaisesNothing) {
    EnemyWorld world("Zones");
    WrappingZone& zone = world.Get<WrappingZone>("TripleZone");
    ZoneListener listener;
    listener.Attach(zone);
    zone.EndWrap();
    zone.Deactivate();
    zone.EndWrap();
    zone.StartWrap();
    // IsWrapping is true here at a third of the progress, so it means that the zone takes no more
    // tape, not that every wrap was made.
    EXPECT_TRUE(zone.IsWrapping());
    EXPECT_FLOAT_EQ(zone.Progress(), 1.0f / 3.0f);
    EXPECT_EQ(zone.WrappingCount(), 2);
    // The single entry is from the wrap before Deactivate; a "finished" entry would mean that
    // deactivating counts as completion.
    EXPECT_EQ(listener.heard, std::vector<std::string>{"end 2 progress 0.333333 open"});
    zone.OnWrappingEvent().Remove(&listener, &ZoneListener::OnFinished);
}

TEST(ZoneWrapTest, StartWrapPlaysTheEffectOrWarnsAndCallsBackEitherWay) {
    EnemyWorld world("Zones");
    WrappingZone& plain = world.Get<WrappingZone>("PlainZone");
    WrappingZone& triple = world.Get<WrappingZone>("TripleZone");
    EXPECT_EQ(&plain.WrappingEndPoint(), &world.Object("PlainZone").GetTransform()) << "no child: the zone itself";
    EXPECT_EQ(&triple.WrappingEndPoint(), &world.Object("TripleEnd").GetTransform()) << "the first child";

    ZoneListener plainListener, tripleListener;
    plainListener.Attach(plain);
    tripleListener.Attach(triple);
    plain.StartWrap();
    // A second start with no EndWrap between is accepted too, hence two warnings and two "start"
    // entries.
    plain.StartWrap();
    EXPECT_EQ(world.log.Count(Engine::LogLevel::Warning, "PlainZone: VFX is not assigned!!!"), 2) << "at every accepted start";
    EXPECT_EQ(plainListener.heard, (std::vector<std::string>{"start", "start"}));

    const auto& effect = world.Get<Engine::ParticleEffect>("TripleZone");
    EXPECT_FALSE(effect.IsPlaying());
    triple.StartWrap();
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_EQ(tripleListener.heard, std::vector<std::string>{"start"});
    EXPECT_EQ(world.log.Count(Engine::LogLevel::Warning, "TripleZone"), 0);

    // A zone no enemy initialised still counts and finishes; only the calls go nowhere.
    plain.Init(nullptr, nullptr);
    // With the callbacks cleared and the event unsubscribed, nothing can reach the listener.
    // PlainZone needs one tape, so the single EndWrap below finishes it.
    plain.OnWrappingEvent().Remove(&plainListener, &ZoneListener::OnFinished);
    plainListener.heard.clear();
    plain.EndWrap();
    EXPECT_TRUE(plain.IsWrapping());
    EXPECT_TRUE(plainListener.heard.empty());
    triple.OnWrappingEvent().Remove(&tripleListener, &ZoneListener::OnFinished);
}

TEST(ZoneWrapTest, ItemTakesAnyNumberOfWrapsAndKeepsItsWrappedLook) {
    EnemyWorld world("Zones");
    auto& item = world.Get<Gameplay::Level::WrappingItem::WrappingItem>("Crate");
    auto& crateLook = world.Get<Engine::MeshRenderer>("CrateLook");
    Engine::GameObject& wrappedLook = world.Object("WrappedView");
    const auto& effect = world.Get<Engine::ParticleEffect>("Crate");
    EXPECT_EQ(&item.WrappingEndPoint(), &world.Object("Crate").GetTransform());
    EXPECT_FALSE(wrappedLook.ActiveSelf());

    for (int wrap = 0; wrap < 3; ++wrap) {
        SCOPED_TRACE(wrap);
        // Without this wait the effect could still be playing from the previous pass, and the
        // check after StartWrap would prove nothing.
        world.Frames(60);  // the last burst has faded
        ASSERT_FALSE(effect.IsPlaying());
        item.StartWrap();
        EXPECT_TRUE(effect.IsPlaying());
        item.EndWrap();
        // Unlike a zone, the item stays open after a wrap, which is what lets the next pass start
        // again.
        EXPECT_FALSE(item.IsWrapping());
        // The plain look is hidden by disabling its renderer, the wrapped one shown by activating
        // its object. Passes two and three check that further wraps do not toggle either back.
        EXPECT_FALSE(crateLook.Enabled());
        EXPECT_TRUE(wrappedLook.ActiveSelf());
    }
}

}  // namespace
}  // namespace Testing
