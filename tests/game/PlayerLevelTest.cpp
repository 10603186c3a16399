// A level played whole through the headless runner, from the boot scene, with taps from a touch
// script aimed at the objects where they show: the player walks into an enemy area, taps that
// must do nothing do nothing, two wraps of a target defeat the area's enemy, and the player walks
// on to the end of the path and wins. The fixture's test-only components (PlayerStandIns.h) are
// registered by PlayerTest.cpp.

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "tests/game/fixtures/HeadlessRun.h"
#include "tests/game/fixtures/player/PlayerWorld.h"

namespace Testing {
namespace {

std::string Play(const std::string& touches, int frames) {
    App::RunnerOptions options;
    options.contentDirs = PlayerWorld::Content();
    options.frames = uint64_t(frames);
    options.events = true;
    options.trace = true;
    return RunHeadless(options, touches, "player-touches.txt");
}

TEST(PlayerLevelTest, TapsWrapTheTargetUnderTheFingerOnlyAndTwoWrapsClearTheAreaAndWinTheLevel) {
    const std::string log = Play(
        "100 began @Far\n101 ended @Far\n"      // beyond AttackDistance
        "104 began @Off\n105 ended @Off\n"      // a layer outside WrappedLayer
        "108 began @Done\n109 ended @Done\n"    // a finished target
        "112 began @Zone\n113 ended @Zone\n"    // the first wrap
        "140 began @Zone\n141 ended @Zone\n"    // the hands are out
        "330 began @Zone\n331 ended @Zone\n",   // the second wrap, after the first came back
        900);
    // MoveTime 1 s and WrappingTime 1.5 s at 60 frames a second: the hands arrive 60 frames after
    // the tap (the trigger "Wrap" on the hands, then the target's start), the winding ends 90 frames
    // later (the target's end, then PlayerStopWrap), and the hands are back 60 frames after that,
    // when the machine decides again: attack while the enemy lives, walk on once it is down.
    EXPECT_EQ(Lines(log, {"probe", "event PlayerStartWrap", "event PlayerStopWrap", "StartWrap Zone", "EndWrap Zone",
                          "SetTrigger Wrap", "SetContainer", "Init Thug", "Activate Thug", "PathCompleted",
                          "GameCompleted", "blocked", "Lock input", " error "}),
              "2 log probe PlayerMoveToNextPointState\n"
              "28 log SetContainer Area\n"
              "91 log Init Thug for Player\n"
              "91 log Activate Thug\n"
              "91 log probe PlayerAttackState\n"
              "112 event PlayerStartWrap\n"
              "112 log probe PlayerAttackState wrapping\n"
              "172 trace animator Hands SetTrigger Wrap\n"
              "172 log StartWrap Zone\n"
              "262 log EndWrap Zone\n"
              "262 event PlayerStopWrap\n"
              "322 log probe PlayerAttackState\n"
              "330 event PlayerStartWrap\n"
              "330 log probe PlayerAttackState wrapping\n"
              "390 trace animator Hands SetTrigger Wrap\n"
              "390 log StartWrap Zone\n"
              "480 log EndWrap Zone\n"
              "480 event PlayerStopWrap\n"
              "540 log probe PlayerMoveToNextPointState\n"
              "727 event PlayerPathCompletedEvent\n"
              "727 event GameCompletedEvent\n");
}

}  // namespace
}  // namespace Testing
