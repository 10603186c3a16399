// The hands' wrap sequence: where the hands stop, when the three callbacks come, and where the
// hands come back to.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentSceneSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/data/GameProcessConfig.h"
#include "game/player/HandController.h"

namespace Testing {
namespace {

using Gameplay::Level::Character::Player::HandController;
using Services::Data::GameSettings::GameProcessConfig;
using Services::Data::GameSettings::PlayerSettings;

// A body with hands in front of it at (0, 1, 0).
struct HandsRig {
    // Must stay the first member: the two object references below are initialised from it, in
    // declaration order.
    Engine::Runtime runtime;
    Engine::GameObject& body = runtime.CreateGameObject("Body");
    Engine::GameObject& handsObject = runtime.CreateGameObject("Hands");
    HandController* hands = nullptr;
    // "<what> <frames after the call> (x, y, z)" for every callback, the hands' world position then.
    std::vector<std::string> calls;
    // Frame count at the moment of the Wrap call; callback times are measured from it.
    uint64_t startFrame = 0;

    // The parent is set before the local position, so (0, 1, 0) is relative to the body. One frame
    // runs before any wrap, and startFrame keeps it out of the recorded times.
    explicit HandsRig(const PlayerSettings::Hands& settings) {
        handsObject.GetTransform().SetParent(&body.GetTransform());
        handsObject.GetTransform().SetLocalPosition({0, 1, 0});
        hands = &handsObject.AddComponent<HandController>();
        hands->Init(settings);
        runtime.Frame();
    }
    void Record(const char* what) {
        const Engine::Vector3 p = handsObject.GetTransform().Position();
        char text[96];
        std::snprintf(text, sizeof text, "%s %d (%.3f, %.3f, %.3f)", what, int(runtime.FrameCount() - startFrame),
                      double(p.x), double(p.y), double(p.z));
        calls.push_back(text);
    }
    // Meant for one wrap per rig, as calls is expected to be empty on return. The callbacks
    // capture this, so the rig has to stay in place while frames run.
    void Wrap(const Engine::Vector3& endPoint) {
        startFrame = runtime.FrameCount();
        hands->Wrap(endPoint, [this] { Record("start"); }, [this] { Record("end"); }, [this] { Record("back"); });
        EXPECT_TRUE(calls.empty()) << "nothing runs inside Wrap";
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Frame();
    }
};

// The cast gives null if the asset is missing or of another type; the expectation reports that but
// does not stop the caller.
std::shared_ptr<GameProcessConfig> Settings(const std::string& name) {
    const Engine::ContentFolders folders(std::string(TAPEWISE_SOURCE_DIR) + "/tests/game/fixtures/player");
    Engine::ContentSceneSource source(folders);
    auto config = std::dynamic_pointer_cast<GameProcessConfig>(source.LoadAsset(name));
    EXPECT_NE(config, nullptr) << name;
    return config;
}

TEST(HandsTest, TheHandsStopOffsetShortOfTheEndPointOnTheLineToItAndComeBack) {
    // Held for the whole test, because a row of the table points into its settings.
    const auto negative = Settings("NegativeOffset");
    const PlayerSettings::Hands defaults;  // offset 1, MoveTime 1, WrappingTime 1.5
    struct Case {
        const char* what;
        const PlayerSettings::Hands* settings;
        Engine::Vector3 endPoint;
        const char* stop;  // the hands' world position when they arrive and during the hold
    };
    // The stop lies on the line from (0, 1, 0) to the end point. For (3, 5, 0) the way is (3, 4,
    // 0), 5 long; 4 of the 5 are walked, giving (2.4, 1 + 3.2, 0). At a distance of 0.5 the offset
    // of 1 would mean going backwards, so the hands stay.
    const Case cases[] = {
        {"5 ahead, offset 1: 4 units", &defaults, {0, 1, 5}, "(0.000, 1.000, 4.000)"},
        {"along a diagonal", &defaults, {3, 5, 0}, "(2.400, 4.200, 0.000)"},
        {"closer than the offset: no move", &defaults, {0, 1, 0.5f}, "(0.000, 1.000, 0.000)"},
        {"the end point is the start", &defaults, {0, 1, 0}, "(0.000, 1.000, 0.000)"},
        {"a negative offset stops at the end point", &negative->PlayerSettings().HandsSettings(), {3, 5, 0},
         "(3.000, 5.000, 0.000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandsRig rig(*c.settings);
        rig.Wrap(c.endPoint);
        // Runs 30 frames past the last callback, so a repeated or late one would show up in the
        // list.
        rig.Frames(240);
        // The full timing whether or not the hands move: 1, 2.5 and 3.5 s at 60 frames a second.
        EXPECT_EQ(rig.calls, (std::vector<std::string>{std::string("start 60 ") + c.stop, std::string("end 150 ") + c.stop,
                                                       "back 210 (0.000, 1.000, 0.000)"}));
    }
}

TEST(HandsTest, TheHandsComeBackToTheWorldPointTheyLeftFromEvenIfTheBodyTurnedMeanwhile) {
    HandsRig rig(PlayerSettings::Hands{});
    // Moved after Init, so a return to z 0.5 shows that the starting point is not the one the
    // hands had at Init.
    rig.handsObject.GetTransform().SetLocalPosition({0, 1, 0.5f});
    rig.Wrap({0, 1, 5.5f});
    // Frame 100 falls within the hold, between the arrival at 60 and the end at 150, so the body
    // turns before the way back begins.
    rig.Frames(100);
    rig.body.GetTransform().SetRotation(Engine::Math::Euler({0, 90, 0}));
    rig.Frames(140);
    // Stops here if a callback is missing, before the third entry is read.
    ASSERT_EQ(rig.calls.size(), 3u);
    EXPECT_EQ(rig.calls[2], "back 210 (0.000, 1.000, 0.500)") << "not the rest place in front of the turned body, (0.5, 1, 0)";
}

}  // namespace
}  // namespace Testing
