// The content validator on broken fixture scenes (one problem each, built with the real prefabs),
// on a broken scene list, and on the game's own content, which must pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/headless/Validator.h"

namespace App {
namespace {

// Both roots come from the compile-time source folder macro, so the tests find their files from
// whatever working directory they run in. The same strings are pasted into the expected messages
// below, where they must match the validator's output letter for letter.
const std::string FIXTURES = std::string(TAPEWISE_SOURCE_DIR) + "/tests/app/fixtures";
const std::string GAME_CONTENT = std::string(TAPEWISE_SOURCE_DIR) + "/content";

// One validator run taken apart for checking: the problem and warning lines, the closing summary,
// and the untouched output, which the expectations print when they fail.
struct Validation {
    int status;
    std::vector<std::string> lines;  // without the summary line
    std::string summary;
    std::string output;
};

// Runs ValidateContent into a string, splits it at line breaks and moves the last line into
// summary. This relies on the summary being printed last; text printed after it would take its
// place and push the real summary into lines.
Validation Validate(const Engine::ContentFolders& folders, const std::vector<std::string>& files) {
    std::ostringstream out;
    Validation v;
    v.status = ValidateContent(folders, files, out);
    v.output = out.str();
    std::istringstream in(v.output);
    for (std::string line; std::getline(in, line);) v.lines.push_back(line);
    // A run that prints nothing leaves lines and summary empty; back() and pop_back() on an empty
    // vector would be undefined.
    if (!v.lines.empty()) {
        v.summary = v.lines.back();
        v.lines.pop_back();
    }
    return v;
}

// A fixture must hold exactly one problem, since the whole list of lines is compared: a second
// message fails its row just as a missing one does. A new row needs a JSON file of the same name
// in fixtures/validator.
TEST(ValidatorTest, EachBrokenSceneGetsOneLineNamingFileObjectAndProblem) {
    struct Case {
        const char* fixture;
        const char* line;  // after "<file>: "
    };
    const Case cases[] = {
        {"NoControlObject", "(scene): no control object (StarterGame, GameProcess, NextSceneLoader, CameraController)"},
        {"SplitControlObject", "GameControl: the control object lacks CameraController"},
        {"NoPlayer", "(scene): no player (PlayerController)"},
        {"PlayerWithoutPath", "Player: PlayerController._pathRoot is not set"},
        {"EmptyPath", "Path: the path has no points"},
        {"NoScreens", "(scene): no game screens (GameViewController)"},
        {"FinalEffectMissing", "GameControl: GameProcess._levelFinalVFX is not set (write null to leave it out on purpose)"},
        {"PointOffTheGround", "Path/Point3: the path point is not on the navigation surface"},
        {"PointInsideAnObstacle", "Path/Point3: the path point is not on the navigation surface"},
        {"NoNavigationSurface", "(scene): no navigation surface (NavSurface)"},
        {"EnemyWithOneZone", "EnemyArea/Enemy1: fewer than two zones (1): it can never be defeated"},
        {"EnemyWithTwoZonesOfAType", "EnemyArea/Enemy2: two zones of type HANDS"},
        {"ZoneThatNeedsNoTape", "EnemyArea/Enemy2/hips/LegsZone: the zone needs no tape (_maxTapeCount below 1)"},
        {"AreaWithoutAPathPoint", "EnemyArea: no path point lies inside the area"},
        {"PlayerWithoutHands", "Player: PlayerController._handController is not set: every tap is dropped"},
        {"WinScreenWithoutMoneyView",
         "GameScreens: GameViewController._moneyView is not set: the continue button never shows after a win"},
        {"CutSceneTriggerOnTheTapMask",
         "CutSceneTrigger: the cut-scene trigger volume is on layer 0, which taps hit (_wrappedLayer 9): it swallows the "
         "taps that pass through it; put it on a layer outside that mask"},
        {"EnemyOutOfReach",
         "EnemyArea/Enemy2: out of reach when the player stops in EnemyArea: LegsZone where it starts is 25.7 units from the "
         "camera, taps reach 24.0 (_attackDistance)"},
        {"UnknownComponent",
         "object 'input' (TouchInput), component NoSuchComponent: unknown type 'NoSuchComponent' (no registered type has that name)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string file = FIXTURES + "/validator/" + c.fixture + ".json";
        // The fixture content is laid over the game's own, so a fixture scene can use the real
        // prefabs. The broken scene itself is not part of either folder and goes in as an extra
        // file.
        const Validation v = Validate(Engine::ContentFolders({FIXTURES + "/content", GAME_CONTENT}), {file});
        EXPECT_EQ(v.status, 1);
        // For NoPlayer this expects the single line "<FIXTURES>/validator/NoPlayer.json: (scene):
        // no player (PlayerController)".
        EXPECT_EQ(v.lines, std::vector<std::string>{file + ": " + c.line}) << v.output;
        // One file is passed yet three scenes are counted, because the scenes of the content
        // folders are validated along with it. Adding a scene to the fixture content changes this
        // number in every row.
        EXPECT_EQ(v.summary, "1 problem in 3 scenes");
    }
}

// The counterpart of the FinalEffectMissing row above: a field that is absent is a problem and
// gives status 1, while an explicit null counts as a decision, prints a warning and leaves the
// status at 0.
TEST(ValidatorTest, AFinishingEffectLeftOutOnPurposeIsAWarningNotAProblem) {
    const std::string file = FIXTURES + "/validator/FinalEffectLeftOut.json";
    const Validation v = Validate(Engine::ContentFolders({FIXTURES + "/content", GAME_CONTENT}), {file});
    EXPECT_EQ(v.status, 0) << v.output;
    EXPECT_EQ(v.lines, std::vector<std::string>{file +
                                                ": GameControl: warning: no finishing effect (GameProcess._levelFinalVFX is null on purpose)"});
    EXPECT_EQ(v.summary, "content " + FIXTURES + "/content over " + GAME_CONTENT + ": 3 scenes (2 levels) valid, 1 warning");
}

// The lines are compared in order as well as in content: scene list entries first, then the
// settings asset, the boot scene, build.json, and last the file passed by name. Reordering the
// validator's checks breaks this test even when each message stays the same.
TEST(ValidatorTest, TheSceneListNamesEachBuildSceneOnceEveryBuildSceneHasAFileAndTheBootSceneItsHolders) {
    const std::string dir = FIXTURES + "/badlist";
    // Its broken scene list and boot scene over the fixture content's level and the game's prefabs.
    const Validation v = Validate(Engine::ContentFolders({dir, FIXTURES + "/content", GAME_CONTENT}), {FIXTURES + "/validator/none-such.json"});
    EXPECT_EQ(v.status, 1);
    const std::string list = dir + "/settings/ScenesDataConfig.json: ";
    EXPECT_EQ(v.lines, (std::vector<std::string>{
                           list + "_scenes[1]: 'Street' is listed twice (the catalogue then finds neither)",
                           list + "_scenes[2]: 'Missing' is not in build.json",
                           list + "_scenes[3]: 'Boot' is the boot scene",
                           dir + "/settings/Broken.json: (asset): settings asset 'Broken' cannot be loaded (" + dir +
                               "/settings/Broken.json: unknown type 'NoSuchSettings' (no registered type has that name))",
                           dir + "/scenes/Boot.json: (scene): no game settings (GameSettings)",
                           dir + "/build.json: scenes[2]: 'Gone' has no scene file " + dir + "/scenes/Gone.json",
                           FIXTURES + "/validator/none-such.json: (scene): no such file",
                       }))
        << v.output;
}

TEST(ValidatorTest, TheGamesOwnContentPasses) {
    // The empty file list leaves just the scenes that the content folder itself brings.
    const Validation v = Validate(std::string(TAPEWISE_SOURCE_DIR) + "/content", {});
    EXPECT_EQ(v.status, 0) << v.output;
    // rfind with position 0 tests for a prefix. The counts after it are left unchecked, so adding
    // levels to the game, or a warning, does not break the test; a summary such as "1 problem in 3
    // scenes" does.
    EXPECT_EQ(v.summary.rfind("content ", 0), 0u) << v.output;
}

// Controllers load when their animator is created and timelines when their cut scene plays, both
// after the level has started: the validator loads every one a scene names, and says what the game
// would log.
TEST(ValidatorTest, EveryControllerAndTimelineASceneNamesIsLoadedAndChecked) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's files, and
    // remove_all clears what an interrupted run with the same id left behind.
    const fs::path folder = fs::path(testing::TempDir()) / ("validator-animation-" + std::to_string(getpid()));
    fs::remove_all(folder);
    for (const char* sub : {"scenes", "animators", "timelines"}) fs::create_directories(folder / sub);
    // The stream is a temporary, closed and flushed at the end of the statement, so each file is
    // complete before the validator reads it. It creates no folders; the loop above must run
    // first.
    auto put = [&](const std::string& file, const std::string& text) { std::ofstream(folder / file) << text; };
    put("build.json", R"({"scenes": ["Boot", "Level"]})");
    put("scenes/Boot.json", R"({"objects": []})");
    // Returns the JSON text of one scene object. Name and controller are pasted in without
    // escaping, so they must hold no quotes or backslashes.
    auto animator = [](const char* name, const char* controller) {
        return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "Animator", "fields": {"_controller": ")" +
               controller + R"("}}]})";
    };
    // These objects are inactive, so the timeline errors expected below also show that the
    // validator looks into objects that are switched off.
    auto cutscene = [](const char* name, const char* timeline) {
        return std::string(R"({"name": ")") + name + R"(", "active": false, "components": [{"type": "CutscenePlayer", "fields": {"_timelineFile": ")" +
               timeline + R"("}}]})";
    };
    // Each faulty file is named by one object, while Good is shared by Walker and Twin. Missing is
    // never written below, which is its fault; Walker is also the target that Fine.json needs to
    // find.
    put("scenes/Level.json", "{\"objects\": [" + animator("Walker", "Good") + ", " + animator("Ghost", "Missing") + ", " +
                                 animator("Cut", "Truncated") + ", " + animator("Crossed", "Miswired") + ", " +
                                 animator("Twin", "Good") + ", " + cutscene("Intro", "Broken") + ", " +
                                 cutscene("Outro", "NamesNobody") + ", " + cutscene("Finale", "Fine") + "]}");
    const std::string state = R"({"name": "Idle", "clip": "idle"})";
    put("animators/Good.json", R"({"parameters": [{"name": "Walk", "type": "trigger"}], "layers": [{"name": "Base", "states": [)" + state +
                                   "]}]}");
    // Ends in the middle of a key, so the text cannot be parsed at all.
    put("animators/Truncated.json", R"({"layers": [{"name": "Base", "sta)");
    // Well-formed JSON whose transition leads to Run although its layer has just Idle; the fault
    // shows when names are resolved, not when the file is parsed.
    put("animators/Miswired.json", R"({"parameters": [{"name": "Walk", "type": "trigger"}], "layers": [{"name": "Base", "states": [)" +
                                       state + R"(], "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Walk"}]}]}]})");
    put("timelines/Broken.json", R"({"length": -2})");
    // The times fit inside the length of 2, which leaves the unknown target as the one fault.
    put("timelines/NamesNobody.json", R"({"length": 2, "activation": [{"target": "Nobody", "start": 0, "end": 1}]})");
    put("timelines/Fine.json", R"({"length": 2, "activation": [{"target": "Walker", "start": 0, "end": 1}]})");

    const Validation v = Validate(folder.string(), {});
    EXPECT_EQ(v.status, 1);
    const std::string base = folder.string();
    // The first two entries stop where the wording of the system or the parser begins, so they
    // hold whatever that detail says.
    const char* const expected[] = {
        "/animators/Missing.json: cannot read the file (open ",
        "/animators/Truncated.json: not JSON: ",
        "/animators/Miswired.json: field layers[0].transitions[0].to: no state 'Run' in layer 'Base'",
        "/timelines/Broken.json: field length: -2 s is negative",
        "/timelines/NamesNobody.json: activation clip 0: no object named 'Nobody' in the loaded scenes",
    };
    // The lines are searched rather than compared whole, because so bare a scene may draw other
    // complaints too. Requiring a count of exactly 1 still catches a file reported twice.
    for (const char* fragment : expected) {
        const std::string wanted = base + fragment;
        const auto found = std::count_if(v.lines.begin(), v.lines.end(), [&](const std::string& line) { return line.rfind(wanted, 0) == 0; });
        EXPECT_EQ(found, 1) << wanted << "\n" << v.output;
    }
    // The sound files must not be mentioned anywhere in a line, so this uses find over the whole
    // text instead of a prefix test.
    for (const std::string& line : v.lines) {
        EXPECT_EQ(line.find("Good.json"), std::string::npos) << line;
        EXPECT_EQ(line.find("Fine.json"), std::string::npos) << line;
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace App
