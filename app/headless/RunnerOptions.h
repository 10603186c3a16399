#pragma once
// The headless runner's command line.

#include <cstdint>
#include <string>
#include <vector>

namespace App {

struct RunnerOptions {
    // content folders (build.json, scenes/, prefabs/, settings/, ...), first wins; none: "content"
    std::vector<std::string> contentDirs;
    std::string scene;                   // start scene; empty: build index 0 (the boot scene)
    int level = 0;                       // start at this level (1..) through the boot scene; 0: as saved
    uint64_t frames = 600;               // frames to run at most
    float deltaTime = 1.0f / 60.0f;      // fixed time step, seconds
    uint64_t seed = 1;                   // random seed
    std::string prefsFile;               // preferences file; empty: in memory only
    std::string touchScript;             // touch script file; empty: no touches
    int loadFrames = 1;                  // frames every asynchronous scene load takes
    std::string untilLog;                // stop once a log line contains this text
    std::string untilScene;              // stop once this scene is the active one
    bool trace = false;                  // also print objects created, destroyed, (de)activated
    bool events = false;                 // also print every event raised on the game's event bus
    std::vector<std::string> watch;      // objects whose world position and yaw the trace follows
    bool framesGiven = false;            // --frames was on the command line
    std::string autoplay;                // the bot's style ("quick", "idle"); empty: no bot
    bool autoplayAll = false;            // the bot plays every level of the list once, from the boot scene
    int botReaction = 6;                 // frames the bot takes to react to a chance to tap
    int tapperEvery = 0;                 // frames between the tapper's taps at visible zones; 0: no tapper
    int tourFrom = -1;                   // the tour starts at this index of the list (the save points at it); -1: as saved
    uint64_t tourLevels = 0;             // levels the tour plays; 0: the whole list
    bool difficulty = false;             // measure each level's slowest winning bot reaction instead of playing
    bool validate = false;               // check the content instead of playing it
    std::vector<std::string> validateFiles;  // scene files to check besides the scene list's
    bool help = false;
};

// Parses argv; false with error set for an unknown flag, a missing or bad value.
bool ParseRunnerOptions(const std::vector<std::string>& args, RunnerOptions& options, std::string& error);
const char* RunnerUsage();

}  // namespace App
