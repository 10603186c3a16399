#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/device/Input.h"
#include "game/events/Events.h"
#include "game/input/InputData.h"
#include "game/input/TouchInputHandler.h"
#include "game/input/Vector3Math.h"

namespace Services::Input {
namespace {

using Engine::FingerEvent;
using Events::EventBus;
using Events::PlayerTouchInputDataEvent;

std::string StateName(EInputState state) {
    static const char* const NAMES[] = {"None", "Start", "Continue", "End"};
    return NAMES[int(state) & 3];
}

// "Start (100,200)->(0,0) d=0 dir=(0,0)": a record as the tests compare it. z is printed only when
// it is not 0, which it always should be.
std::string Text(const InputData& d) {
    auto point = [](const Engine::Vector3& v) {
        char text[64];
        if (v.z == 0) std::snprintf(text, sizeof text, "(%g,%g)", double(v.x), double(v.y));
        else std::snprintf(text, sizeof text, "(%g,%g,%g)", double(v.x), double(v.y), double(v.z));
        return std::string(text);
    };
    char distance[32];
    std::snprintf(distance, sizeof distance, "%g", double(d.Distance()));
    return StateName(d.State()) + " " + point(d.StartPoint()) + "->" + point(d.EndPoint()) +
           " d=" + distance + " dir=" + point(d.Direction());
}

// One raw finger event for the engine's input.
struct Finger {
    FingerEvent event;
    float x, y;
    int id = 0;
};
Finger Down(float x, float y, int id = 0) { return {FingerEvent::Down, x, y, id}; }
Finger Move(float x, float y, int id = 0) { return {FingerEvent::Move, x, y, id}; }
Finger Up(float x, float y, int id = 0) { return {FingerEvent::Up, x, y, id}; }
Finger Cancel(float x, float y, int id = 0) { return {FingerEvent::Cancel, x, y, id}; }
// The events reported before one frame.
using FrameEvents = std::vector<Finger>;

// A runtime with a touch input handler that takes input, and a listener on the bus that keeps
// every published record with the handler's state at the moment it heard it.
//
// The last published record is one value for the whole program; the rig starts every test from
// the same one, the all-zero End that switching input off sends.
struct TouchRig {
    Engine::Runtime runtime;
    Engine::InputSystem& input = runtime.GetSystem<Engine::InputSystem>();
    TouchInputHandler& handler = runtime.CreateGameObject("Touch").AddComponent<TouchInputHandler>();
    std::vector<std::string> records;
    std::vector<EInputState> handlerStates;

    TouchRig() {
        EventBus<PlayerTouchInputDataEvent>::AddListener(this, &TouchRig::OnTouch, false);
        handler.sendZeroOnDisable = true;
        handler.SetReceiveUserControll(true);
        handler.SetReceiveUserControll(false);
        handler.SetReceiveUserControll(true);
        records.clear();
        handlerStates.clear();
    }
    ~TouchRig() { EventBus<PlayerTouchInputDataEvent>::RemoveListener(this, &TouchRig::OnTouch); }

    void OnTouch(const PlayerTouchInputDataEvent& evt) {
        records.push_back(Text(evt.Data));
        handlerStates.push_back(handler.State());
    }

    void Play(const std::vector<FrameEvents>& frames) {
        for (const FrameEvents& events : frames) {
            for (const Finger& f : events) input.Report(f.event, f.id, {f.x, f.y});
            runtime.Frame();
        }
    }
    bool HandlerIsIdle() const {
        return handler.State() == EInputState::None && handler.StartPoint() == Engine::Vector3(0) &&
               handler.EndPoint() == Engine::Vector3(0);
    }
};

TEST(TouchInputTest, GesturesPublishOneRecordPerChangeAndAlwaysTheirEnd) {
    struct Case {
        const char* name;
        std::vector<FrameEvents> frames;
        std::vector<std::string> records;
        bool endsIdle;
    };
    const Case cases[] = {
        {"tap in place",
         {{Down(100, 200)}, {Up(100, 200)}},
         {"Start (100,200)->(0,0) d=0 dir=(0,0)", "End (100,200)->(100,200) d=0 dir=(0,0)"},
         true},
        {"tap that slips",
         {{Down(100, 200)}, {Up(103, 204)}},
         {"Start (100,200)->(0,0) d=0 dir=(0,0)", "End (100,200)->(103,204) d=5 dir=(0.6,0.8)"},
         true},
        // The engine shows such a tap as Began then Ended, both at the lift position.
        {"down and up between two frames",
         {{Down(100, 200), Up(103, 204)}, {}},
         {"Start (103,204)->(0,0) d=0 dir=(0,0)", "End (103,204)->(103,204) d=0 dir=(0,0)"},
         true},
        {"finger held still", {{Down(100, 200)}, {}, {}, {}}, {"Start (100,200)->(0,0) d=0 dir=(0,0)"}, false},
        // Moves count from the last published record, and the gap is a squared distance: 0.09 pixel
        // is too little, 0.11 is enough. The End repeats the last record and still goes out.
        {"moves under and over 0.1 pixel",
         {{Down(100, 100)}, {Move(110, 100)}, {Move(110.05f, 100)}, {Move(110.09f, 100)}, {Move(110.11f, 100)},
          {Up(110.11f, 100)}},
         {"Start (100,100)->(0,0) d=0 dir=(0,0)", "Continue (100,100)->(110,100) d=10 dir=(1,0)",
          "Continue (100,100)->(110.11,100) d=10.11 dir=(1,0)", "End (100,100)->(110.11,100) d=10.11 dir=(1,0)"},
         true},
        // A cancelled touch sends nothing and keeps its points; only an End resets them.
        {"cancelled touch, then a new one",
         {{Down(100, 100)}, {Move(120, 100)}, {Cancel(120, 100)}, {}, {Down(50, 60)}},
         {"Start (100,100)->(0,0) d=0 dir=(0,0)", "Continue (100,100)->(120,100) d=20 dir=(1,0)",
          "Start (50,60)->(120,100) d=0 dir=(0,0)"},
         false},
        // A start at the origin is no start: the moves keep a zero end, and repeat the zero End
        // the rig began with. The lift goes out from the origin.
        {"touch beginning at pixel (0, 0)",
         {{Down(0, 0)}, {Move(30, 40)}, {Up(30, 40)}},
         {"End (0,0)->(30,40) d=50 dir=(0.6,0.8)"},
         true},
        {"second finger ignored",
         {{Down(100, 100)}, {Down(300, 300, 1)}, {Move(350, 300, 1)}, {Up(350, 300, 1)}, {}, {Up(100, 100)}},
         {"Start (100,100)->(0,0) d=0 dir=(0,0)", "End (100,100)->(100,100) d=0 dir=(0,0)"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TouchRig rig;
        rig.Play(c.frames);
        EXPECT_EQ(rig.records, c.records);
        // Listeners run before the handler moves on: they see it in the state of the record.
        for (size_t i = 0; i < rig.records.size(); ++i)
            EXPECT_EQ(rig.records[i].substr(0, rig.records[i].find(' ')), StateName(rig.handlerStates[i]));
        EXPECT_EQ(rig.HandlerIsIdle(), c.endsIdle);
        ASSERT_NE(InputData::LastInput(), nullptr);
        if (!c.records.empty()) {
            EXPECT_EQ(Text(*InputData::LastInput()), c.records.back());
        }
    }
}

TEST(TouchInputTest, SwitchingInputOffDropsTheGestureAndSendsAZeroEndOnlyWhenAsked) {
    struct Case {
        bool sendZeroOnDisable;
        std::vector<std::string> atSwitchOff;
        // A finger already moving when input comes back on has no start point.
        std::vector<std::string> afterSwitchOn;
    };
    const Case cases[] = {
        // The zero Continue repeats the zero End: held back.
        {true, {"End (0,0)->(0,0) d=0 dir=(0,0)"}, {"End (0,0)->(140,100) d=172.047 dir=(0.813733,0.581238)"}},
        // Nothing was sent at switch-off, so the zero Continue is new after the last Continue.
        {false,
         {},
         {"Continue (0,0)->(0,0) d=0 dir=(0,0)", "End (0,0)->(140,100) d=172.047 dir=(0.813733,0.581238)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sendZeroOnDisable ? "sendZeroOnDisable" : "no zero on disable");
        TouchRig rig;
        rig.handler.sendZeroOnDisable = c.sendZeroOnDisable;
        rig.Play({{Down(100, 100)}, {Move(120, 100)}});
        rig.records.clear();

        rig.handler.SetReceiveUserControll(true);
        EXPECT_EQ(rig.handler.State(), EInputState::Continue) << "writing the current value changes nothing";

        rig.handler.SetReceiveUserControll(false);
        EXPECT_EQ(rig.records, c.atSwitchOff);
        EXPECT_TRUE(rig.HandlerIsIdle());
        rig.handler.SetReceiveUserControll(false);
        rig.Play({{Move(130, 100)}, {}});
        EXPECT_EQ(rig.records, c.atSwitchOff) << "nothing more while input is off";
        EXPECT_TRUE(rig.HandlerIsIdle());

        rig.records.clear();
        rig.handler.SetReceiveUserControll(true);
        rig.Play({{Move(140, 100)}, {Up(140, 100)}});
        EXPECT_EQ(rig.records, c.afterSwitchOn);
        EXPECT_TRUE(rig.HandlerIsIdle());
    }
}

TEST(TouchInputTest, InputSwitchedOffInTheSceneIgnoresTouches) {
    TouchRig rig;
    rig.handler.sendZeroOnDisable = false;
    rig.handler.SetReceiveUserControll(false);
    rig.Play({{Down(100, 100)}, {Move(120, 100)}, {Up(120, 100)}});
    EXPECT_TRUE(rig.records.empty());
    EXPECT_TRUE(rig.HandlerIsIdle());
}

TEST(TouchInputTest, CompareApproximatelyTakesTheGapAsASquaredDistance) {
    const float GAP = InputData::COMPARE_GAP;
    struct Case {
        Engine::Vector3 a, b;
        float gap;
        bool equal;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0.09f, 0, 0}, GAP, true},           // 0.0081 < 0.01
        {{0, 0, 0}, {0.1f, 0, 0}, GAP, false},           // 0.01 is not below the gap
        {{5, 5, 0}, {5, 5.06f, 0.06f}, GAP, true},       // 0.0072: every axis counts
        {{5, 5, 0}, {5.06f, 5.06f, 0.06f}, GAP, false},  // 0.0108
        {{0, 0, 0}, {0.5f, 0, 0}, 0.25f, false},         // exactly the gap: strictly below only
    };
    for (const Case& c : cases)
        EXPECT_EQ(Vector3Math::CompareApproximately(c.a, c.b, c.gap), c.equal)
            << c.b.x << " " << c.b.y << " " << c.b.z << " gap " << c.gap;
}

}  // namespace
}  // namespace Services::Input
