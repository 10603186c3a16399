/*
 * Plays tweens and sequences in a Runtime at 60 frames a second and checks the exact frame of
 * their callbacks, the values on the way and at the end, and what happens when a target is
 * destroyed. Callbacks write their name and frame into a Journal, which is then compared with the
 * expected list. Building a tween or sequence runs no callback and moves nothing; Runtime::Frame
 * does the work. The Wrap sequence serves as the common example, with four callbacks over 210
 * frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"

namespace Engine {
namespace {

// What ran, and in which frame.
struct Journal {
    std::vector<std::string> calls;
    // Adds the current frame, giving entries such as "arrived@60", so one comparison covers order
    // and timing.
    void Add(const char* what) { calls.push_back(std::string(what) + "@" + std::to_string(Time::FrameCount())); }
};

// The hands' wrap: move out, hold, a callback, move back, a callback at every step.
Sequence Wrap(Transform& hands, Vector3 target, Journal& journal) {
    // Read when the sequence is built, before anything moves, as the way back needs the original
    // position. The callbacks keep a reference to the journal, which must outlive the sequence.
    const Vector3 start = hands.Position();
    return Sequence::Create()
        .Append(Tween::Move(hands, target, 1.0f).OnComplete([&journal] { journal.Add("arrived"); }))
        .AppendInterval(1.5f)
        .AppendCallback([&journal] { journal.Add("wound"); })
        .Append(Tween::Move(hands, start, 1.0f).OnComplete([&journal] { journal.Add("returned"); }))
        .OnComplete([&journal] { journal.Add("done"); })
        .Play();
}

// Runs a function in its Update of one frame.
struct RunInUpdate : Component {
    uint64_t frame = 0;
    // Has to be set before its frame comes, since calling an empty std::function throws.
    std::function<void()> run;
    void Update() override {
        if (Time::FrameCount() == frame) run();
    }
};

TEST(TweenSequenceTest, CallbacksRunInTheFrameGameTimeReachesThemCountedFromTheBuildingFrame) {
    // At 60 frames a second: 1 s, 2.5 s and 3.5 s after the frame the sequence was built in.
    for (uint64_t built : {uint64_t(0), uint64_t(7)}) {
        Runtime runtime;
        GameObject& hands = runtime.CreateGameObject("Hands");
        Journal journal;
        Sequence sequence;
        auto build = [&] {
            sequence = Wrap(hands.GetTransform(), {0, 0, 5}, journal);
            EXPECT_TRUE(journal.calls.empty()) << "nothing runs inside the call that builds the sequence";
        };
        if (built == 0) build();
        else {
            RunInUpdate& runner = runtime.CreateGameObject("Runner").AddComponent<RunInUpdate>();
            runner.frame = built;
            runner.run = build;
        }
        // Enough for the later case, which ends in frame 7 + 210 = 217.
        for (int i = 0; i < 240; ++i) {
            runtime.Frame();
            // True from the arrival until the next callback, so the position is checked in every
            // frame of the hold.
            if (journal.calls.size() == 1 && journal.calls[0] == "arrived@" + std::to_string(built + 60)) {
                EXPECT_EQ(hands.GetTransform().Position(), Vector3(0, 0, 5)) << "lands exactly on the target";
            }
        }
        // The last move ends the sequence, so "returned" and "done" share a frame, with the step's
        // own callback first.
        const std::vector<std::string> expected = {"arrived@" + std::to_string(built + 60), "wound@" + std::to_string(built + 150),
                                                   "returned@" + std::to_string(built + 210), "done@" + std::to_string(built + 210)};
        EXPECT_EQ(journal.calls, expected) << "built in frame " << built;
        EXPECT_EQ(hands.GetTransform().Position(), Vector3(0)) << "back exactly where it started";
        EXPECT_FALSE(sequence.IsActive());
    }
}

TEST(TweenMoveTest, EasesOutByDefaultStartsFromWhereTheTargetIsWhenItPlaysAndLandsExactly) {
    struct Case {
        Ease ease;
        bool setEase;
        float halfway;  // x at 0.5 s, from 2 to 10
    };
    // Halfway in time, OutQuad has covered 1 - 0.5 * 0.5 = 0.75 of the 8 units and InQuad 0.5 *
    // 0.5 = 0.25. The first case sets no ease and so tests the default.
    const Case cases[] = {
        {Ease::OutQuad, false, 2 + 8 * 0.75f},
        {Ease::Linear, true, 2 + 8 * 0.5f},
        {Ease::InQuad, true, 2 + 8 * 0.25f},
    };
    for (const Case& c : cases) {
        Runtime runtime;
        Transform& transform = runtime.CreateGameObject("Mover").GetTransform();
        // Made while the object is still at the origin. Had the start been taken here, halfway
        // would be reckoned from 0 instead of 2.
        Tween tween = Tween::Move(transform, {10, 0, -4}, 1.0f);
        if (c.setEase) tween.SetEase(c.ease);
        // Moved after the tween was made, before it played: the tween starts from here.
        transform.SetPosition({2, 0, -4});
        for (int i = 0; i < 30; ++i) runtime.Frame();
        EXPECT_NEAR(transform.Position().x, c.halfway, 1e-3f) << EaseName(c.ease);
        // Up to frame 59 in total; the 60th completes the second and must land on the target
        // exactly, without a tolerance.
        for (int i = 30; i < 59; ++i) runtime.Frame();
        EXPECT_NE(transform.Position(), Vector3(10, 0, -4)) << "one frame before its end";
        EXPECT_TRUE(tween.IsActive());
        runtime.Frame();
        EXPECT_EQ(transform.Position(), Vector3(10, 0, -4));
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST(TweenFillTest, StartsFromTheCurrentFillAndTweensOnOneTargetDoNotStopEachOther) {
    Runtime runtime;
    Image& bar = runtime.CreateGameObject("Bar").AddComponent<Image>();
    bar.SetFillAmount(0.2f);
    Tween::Fill(bar, 1.0f, 0.5f).SetEase(Ease::Linear);
    // 15 frames are half of the 0.5 s, so the fill is halfway from 0.2 to 1: 0.6.
    for (int i = 0; i < 15; ++i) runtime.Frame();
    EXPECT_NEAR(bar.FillAmount(), 0.6f, 1e-4f);

    // The boss's last hit: to its health and to empty in the same frame; both run to their end,
    // the later one writes last.
    int completed = 0;
    // The first fill still has 15 frames to go, while these two take 18. All three write to the
    // bar for a while, and the last value comes from the tween made last.
    Tween::Fill(bar, 0.4f, 0.3f).OnComplete([&] { ++completed; });
    Tween::Fill(bar, 0.0f, 0.3f).OnComplete([&] { ++completed; });
    for (int i = 0; i < 60; ++i) runtime.Frame();
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(bar.FillAmount(), 0.0f);

    // Two moves of different lengths on one transform: the short one ends, the long one goes on.
    Transform& coin = runtime.CreateGameObject("Coin").GetTransform();
    Journal journal;
    Tween::Move(coin, {10, 0, 0}, 1.0f).OnComplete([&] { journal.Add("long"); });
    Tween::Move(coin, {0, 5, 0}, 0.5f).OnComplete([&] { journal.Add("short"); });
    // Taken before any frame runs, so it is the frame both moves were made in: they end 30 and 60
    // frames later.
    const uint64_t start = runtime.FrameCount();
    for (int i = 0; i < 70; ++i) runtime.Frame();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"short@" + std::to_string(start + 30), "long@" + std::to_string(start + 60)}));
    // The short move set its own end halfway through, but the long one went on writing after it
    // and decides the final position.
    EXPECT_EQ(coin.Position(), Vector3(10, 0, 0));
}

TEST(TweenLifetimeTest, ATweenWhoseTargetIsDestroyedIsKilledWithoutCallbacks) {
    struct Case {
        const char* name;
        std::function<Sequence(Runtime&, GameObject& target, Journal&)> build;
        // What is destroyed differs by case: the whole object, or just its Image component while
        // the object stays.
        std::function<void(Runtime&, GameObject& target)> destroy;
    };
    auto destroyObject = [](Runtime& runtime, GameObject& target) { runtime.Destroy(target); };
    const Case cases[] = {
        {"moved object", [](Runtime&, GameObject& target, Journal& journal) { return Wrap(target.GetTransform(), {0, 0, 5}, journal); },
         destroyObject},
        {"filled image",
         [](Runtime&, GameObject& target, Journal& journal) {
             return Sequence::Create()
                 .Append(Tween::Fill(*target.GetComponent<Image>(), 0.0f, 1.0f).OnComplete([&journal] { journal.Add("drained"); }))
                 .OnComplete([&journal] { journal.Add("done"); });
         },
         [](Runtime& runtime, GameObject& target) { runtime.Destroy(*target.GetComponent<Image>()); }},
        {"linked owner",
         [](Runtime&, GameObject& target, Journal& journal) {
             return Sequence::Create().AppendInterval(1.0f).AppendCallback([&journal] { journal.Add("late"); }).SetLink(target);
         },
         destroyObject},
    };
    for (const Case& c : cases) {
        Runtime runtime;
        GameObject& target = runtime.CreateGameObject("Target");
        // Added in every case, because the lone tween below needs an image even where the sequence
        // does not.
        target.AddComponent<Image>();
        Journal journal;
        Sequence sequence = c.build(runtime, target, journal);
        // A lone tween dies with its target too (the image goes with its object).
        Tween lone = Tween::Fill(*target.GetComponent<Image>(), 0.5f, 1.0f).OnComplete([&journal] { journal.Add("lone"); });
        // Half a second in, everything is under way and no callback is due yet, since the earliest
        // would come at 1 s.
        for (int i = 0; i < 30; ++i) runtime.Frame();
        c.destroy(runtime, target);
        // Longer than the 210 frames of the longest sequence, so a callback that had survived
        // would have run by now.
        for (int i = 0; i < 300; ++i) runtime.Frame();
        EXPECT_TRUE(journal.calls.empty()) << c.name << ": " << (journal.calls.empty() ? "" : journal.calls[0]);
        EXPECT_FALSE(sequence.IsActive()) << c.name;
        EXPECT_FALSE(lone.IsActive()) << c.name;
    }
}

TEST(TweenLifetimeTest, ATweenMadeInACompletionCallbackStartsWhereTheFirstEndedAndSlotsAreReused) {
    Runtime runtime;
    Transform& coin = runtime.CreateGameObject("Coin").GetTransform();
    Journal journal;
    // The coin's two legs: a burst, then the flight to the counter, made when the burst lands.
    Tween::Move(coin, {4, 0, 0}, 0.3f).SetEase(Ease::Linear).OnComplete([&] {
        journal.Add("burst");
        // Made inside the first leg's callback in frame 18, so its 30 frames count from there and
        // end in frame 48.
        Tween::Move(coin, {4, 6, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { journal.Add("counted"); });
    });
    // 18 frames for the first leg and 15 of the second leg's 30, so y is at half of 6.
    for (int i = 0; i < 33; ++i) runtime.Frame();
    EXPECT_NEAR(coin.Position().x, 4.0f, 1e-5f) << "the second leg starts at the first one's end";
    EXPECT_NEAR(coin.Position().y, 6.0f * (15.0f / 30.0f), 1e-3f);
    for (int i = 33; i < 60; ++i) runtime.Frame();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"burst@18", "counted@48"}));

    // Wrap after wrap: the pools stay at the size the first wrap needed.
    TweenSystem& tweens = runtime.GetSystem<TweenSystem>();
    int tweenSlots = 0, sequenceSlots = 0;
    for (int wrap = 0; wrap < 100; ++wrap) {  // more than a pool block holds
        Wrap(coin, {0, 0, 1}, journal);
        // One frame more than the 210 a wrap takes, so it has ended before the next one is built.
        for (int i = 0; i < 211; ++i) runtime.Frame();
        // The first wrap sets the measure; if slots were not given back, the 99 wraps after it
        // would push the counts up.
        if (wrap == 0) {
            tweenSlots = tweens.TweenSlotCount();
            sequenceSlots = tweens.SequenceSlotCount();
        }
    }
    EXPECT_EQ(tweens.PlayingCount(), 0);
    EXPECT_EQ(tweens.TweenSlotCount(), tweenSlots);
    EXPECT_EQ(tweens.SequenceSlotCount(), sequenceSlots);
    // Two entries from the coin's legs and four from each of the 100 wraps, so reused slots have
    // lost or repeated no callback.
    EXPECT_EQ(journal.calls.size(), 2u + 100u * 4u);
}

}  // namespace
}  // namespace Engine
