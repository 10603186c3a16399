#pragma once
// LevelTour: the bot plays levels of the scene list once each, in order, in one run: from the boot
// scene on (which opens the saved level), a won level is continued (the game opens the next one),
// a lost one is left and the tour opens the next level itself, as a player picking it would. It
// ends once the level after the last one it was to play has started (after the whole list: the
// first again), and says whether the game went on to the right level each time and every level
// ended as the bot's style should: the quick bot wins every level, the idle bot loses every level
// that has enemies.

#include <cstdint>
#include <string>
#include <vector>

#include "app/bot/AutoPlayer.h"

namespace Engine {
class Runtime;
}

namespace App {

class LevelTour {
public:
    // levels: the scene list in playing order; count: how many to play (0: all of them) from the
    // one the game opens first. The bot must not restart lost levels (AutoPlayerSettings::
    // restartOnLose false). Neither is owned; both must outlive the tour.
    LevelTour(Engine::Runtime& runtime, AutoPlayer& bot, std::vector<std::string> levels, size_t count = 0);

    // Call after each frame; true once the tour is over (every level played, or one that cannot go on).
    bool AfterFrame();
    bool Done() const { return _done; }
    // Every level played once, in list order, each won one leading to the next (the last to the
    // first), each with the outcome the bot's style expects.
    bool Passed() const;
    // The bot's rows of this tour (the return to the first level not counted).
    std::vector<LevelRun> Rows() const;
    // What went wrong, one line per problem; empty when Passed().
    std::vector<std::string> Problems() const;

private:
    int IndexOf(const std::string& level) const;

    // Frames a lost level stays on its lose screen before the tour moves on.
    static constexpr int LOSE_LINGER_FRAMES = 60;
    // A level still playing after this many frames (ten minutes of game time at 60 per second) is
    // stuck: reported, then left like a lost one.
    static constexpr uint64_t LEVEL_FRAME_LIMIT = 36000;

    Engine::Runtime& _runtime;
    AutoPlayer& _bot;
    std::vector<std::string> _levels;
    size_t _count;              // levels to play
    size_t _rowsSeen = 0;       // bot rows when the last frame ended
    int _lostFrames = 0;        // frames the current level has shown its loss
    bool _done = false;
    std::vector<std::string> _problems;
};

}  // namespace App
