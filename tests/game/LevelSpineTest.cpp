// The level spine played whole, headless, through the runner: boot, level start, completion and
// failure, the buttons' requests, the resume point across program runs.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>

#include "tests/game/fixtures/HeadlessRun.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/events/Events.h"

namespace Testing {

using namespace Services::Events;

// Raises bus events a given number of frames after its level started, as the tests say per scene:
// the player, the enemies and the screens' buttons are not needed to drive the level flow.
class EventScript : public Engine::Component {
public:
    struct Step {
        int frame;  // frames after the level's Start
        std::string event;
    };
    static std::map<std::string, std::vector<Step>>& Scripts() {
        static std::map<std::string, std::vector<Step>> scripts;
        return scripts;
    }
    static void Describe(Engine::TypeBuilder<EventScript>&) {}

    void Update() override {
        ++_frame;
        for (const Step& step : Scripts()[GetGameObject().GetScene().Name()])
            if (step.frame == _frame) Raise(step.event);
    }

private:
    static void Raise(const std::string& event) {
        if (event == "PathCompleted") EventBus<PlayerPathCompletedEvent>::RaiseRegistrationInfo({});
        else if (event == "EnemyReached") EventBus<EnemyReachedPlayerEvent>::RaiseRegistrationInfo({});
        else if (event == "Continue") EventBus<PressContinueEvent>::RaiseRegistrationInfo({});
        else if (event == "Restart") EventBus<PressRestartEvent>::RaiseRegistrationInfo({});
        else if (event == "MainMenu") EventBus<PressMainMenuEvent>::RaiseRegistrationInfo({});
        else ADD_FAILURE() << "unknown scripted event " << event;
    }
    int _frame = 0;
};

}  // namespace Testing

TAPEWISE_REGISTER_COMPONENT(Testing::EventScript);

namespace Testing {
namespace {

const std::string FIXTURE = std::string(TAPEWISE_SOURCE_DIR) + "/tests/game/fixtures/spine";

struct LevelSpineTest : ::testing::Test {
    std::string prefs = ::testing::TempDir() + "spine-prefs.txt";
    void SetUp() override {
        EventScript::Scripts().clear();
        std::remove(prefs.c_str());
        std::remove((prefs + ".bak").c_str());
    }
    // Runs the fixture from its boot scene (or a named scene) and returns the log, with events.
    std::string Play(int frames, const std::string& scene = {}, int level = 0, int* status = nullptr) {
        App::RunnerOptions options;
        options.level = level;
        options.contentDirs = {FIXTURE};
        options.frames = uint64_t(frames);
        options.prefsFile = prefs;
        options.events = true;
        options.scene = scene;
        return RunHeadless(options, {}, {}, status);
    }
};

TEST_F(LevelSpineTest, BootOpensTheRememberedLevelAndACompletedLevelRecordsTheNextForTheNextRun) {
    EventScript::Scripts()["L0"] = {{3, "PathCompleted"}, {5, "Continue"}};
    const std::string first = Play(12);
    EXPECT_EQ(Lines(first, {" log ", " warning ", " error ", "event "}),
              "1 log targetFrameRate 60 vSyncCount 0 \n"
              "1 log GameProcessConfig (Services::Data::GameSettings::GameProcessConfig)\n"
              "2 log Load scene L0 completed!!!\n"
              "2 log [SAVE SCENE]: L0 index: 0\n"
              "2 event StartInitGameEvent\n"
              // The fixture's player has neither hands nor a path. Without hands every tap would be
              // dropped: that is said. Without a path its walk ends inside its Init, before the
              // game process listens, so that raise completes nothing; the scripted one later does.
              "2 warning Player: PlayerController has no _handController, so every tap is dropped\n"
              "2 event PlayerPathCompletedEvent\n"
              "2 event GameInitCompleteEvent\n"
              "2 event StartGameEvent\n"
              "4 event PlayerPathCompletedEvent\n"
              "4 event GameCompletedEvent\n"
              "4 event SaveMoneyEvent CurrentSum=0 StartSum=100\n"
              "4 log Return next Level L1\n"
              "4 log [SAVE SCENE]: L1 index: 1\n"
              "6 event PressContinueEvent\n"
              "6 log Start load next scene...\n"
              "7 log Load scene L1 completed!!!\n"
              "7 log [SAVE SCENE]: L1 index: 1\n"
              "7 event StartInitGameEvent\n"
              "7 warning Player: PlayerController has no _handController, so every tap is dropped\n"
              "7 event PlayerPathCompletedEvent\n"
              "7 event GameInitCompleteEvent\n"
              "7 event StartGameEvent\n");
    // The program starts again: the boot scene opens the level recorded on completion.
    const std::string second = Play(3);
    EXPECT_NE(second.find("2 log Load scene L1 completed!!!"), std::string::npos) << second;
    // That run ended with its level still running: unloading it left nothing bound on the bus.
    EXPECT_EQ(EventBus<PlayerPathCompletedEvent>::ListenerCount(), 0);
    EXPECT_EQ(EventBus<EnemyReachedPlayerEvent>::ListenerCount(), 0);
    EXPECT_EQ(EventBus<PressContinueEvent>::ListenerCount(), 0);
    EXPECT_EQ(EventBus<PressRestartEvent>::ListenerCount(), 0);
}

TEST_F(LevelSpineTest, ALevelEndsAtMostOnceAndFailureKeepsTheResumePoint) {
    EventScript::Scripts()["L0"] = {{2, "EnemyReached"}, {3, "EnemyReached"}, {3, "PathCompleted"},
                                    {4, "Restart"},      {4, "Continue"}};
    const std::string log = Play(8);
    EXPECT_EQ(Lines(log, {"GameLoseEvent", "GameCompletedEvent", "SAVE SCENE", "Start load", "completed!!!"}),
              "2 log Load scene L0 completed!!!\n"
              "2 log [SAVE SCENE]: L0 index: 0\n"
              "3 event GameLoseEvent\n"
              "5 log Start load next scene...\n"
              "6 log Load scene L0 completed!!!\n"
              "6 log [SAVE SCENE]: L0 index: 0\n"
              "7 event GameLoseEvent\n")
        << "one loss, no completion after it, one accepted load (the restart), the same level again (which "
           "plays the same script)";
}

TEST_F(LevelSpineTest, CompletingTheLastLevelWrapsToTheFirst) {
    for (const char* level : {"L0", "L1", "L2"}) EventScript::Scripts()[level] = {{1, "PathCompleted"}, {2, "Continue"}};
    const std::string log = Play(8);
    EXPECT_EQ(Lines(log, {"Return next", "completed!!!"}),
              "2 log Load scene L0 completed!!!\n"
              "2 log Return next Level L1\n"
              "4 log Load scene L1 completed!!!\n"
              "4 log Return next Level L2\n"
              "6 log Load scene L2 completed!!!\n"
              "6 log Return next Level L0\n"
              "8 log Load scene L0 completed!!!\n"
              "8 log Return next Level L1\n");
}

TEST_F(LevelSpineTest, ALevelOutsideTheListPlaysWithTheTestSettingsAndWarns) {
    EventScript::Scripts()["Unlisted"] = {{1, "PathCompleted"}};
    const std::string log = Play(4, "Unlisted");
    EXPECT_NE(log.find("error GameControl: StarterGame cannot start the level: no SceneDataManager"), std::string::npos)
        << "opened without the boot scene, the level says what is missing and stays idle\n" << log;
    EXPECT_EQ(log.find("event StartInitGameEvent"), std::string::npos);
}

// A tester starts at a level through the boot scene, so the catalogue and the settings exist; a
// level scene named by itself does the same, and a level the list does not have is refused.
TEST_F(LevelSpineTest, StartingAtALevelGoesThroughTheBootSceneAndTheSaveResumesThere) {
    struct Case {
        int level;
        const char* scene;
        int status;
        const char* expected;
    };
    const std::string list = FIXTURE + "/settings/ScenesDataConfig.json";
    const Case cases[] = {
        {2, "", 0, "2 log Load scene L1 completed!!!\n2 log [SAVE SCENE]: L1 index: 1\n2 event StartInitGameEvent\n"},
        {0, "L2", 0,
         "0 log L2 is level 3 of the scene list: it starts through the boot scene (as --level 3)\n"
         "2 log Load scene L2 completed!!!\n2 log [SAVE SCENE]: L2 index: 2\n2 event StartInitGameEvent\n"},
        {4, "", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.scene);
        int status = -1;
        const std::string log = Play(3, c.scene, c.level, &status);
        EXPECT_EQ(status, c.status) << log;
        EXPECT_EQ(Lines(log, {"L2 is level", "completed!!!", "SAVE SCENE", "StartInitGameEvent"}), c.expected) << log;
        if (c.status == 0) {
            EXPECT_EQ(log.find("cannot start"), std::string::npos) << log;
            // The save points at that level: the next plain start opens it again.
            const std::string next = Play(2);
            EXPECT_NE(next.find(std::string("2 log Load scene ") + (c.level ? "L1" : "L2") + " completed!!!"), std::string::npos)
                << next;
        } else {
            EXPECT_NE(log.find("0 error level 4: the scene list " + list + " has 3 levels (1 to 3)"), std::string::npos) << log;
        }
    }
}

}  // namespace
}  // namespace Testing
