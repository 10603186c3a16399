/*
 * Compares the bot's growing list of rows, after each frame, with the order of the scene list, and
 * loads the next scene itself when a level is lost or runs too long. After a win it only waits for
 * the next row to appear. Order problems are stored as they happen, while outcomes are judged
 * afresh whenever Problems is called, so a call before the tour is done reports it as stopped.
 */
#include "app/bot/LevelTour.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/core/Runtime.h"

namespace App {

// The size comes from the member because the parameter has been moved from by then; this needs
// _levels declared before _count.
LevelTour::LevelTour(Engine::Runtime& runtime, AutoPlayer& bot, std::vector<std::string> levels, size_t count)
    : _runtime(runtime), _bot(bot), _levels(std::move(levels)), _count(count == 0 ? _levels.size() : count) {}

int LevelTour::IndexOf(const std::string& level) const {
    for (size_t i = 0; i < _levels.size(); ++i)
        if (_levels[i] == level) return int(i);
    return -1;
}

bool LevelTour::AfterFrame() {
    if (_done) return true;
    const std::vector<LevelRun>& runs = _bot.Runs();
    const size_t count = _levels.size();
    if (count == 0) {
        _problems.push_back("the scene list names no level");
        _done = true;
        return true;
    }
    if (runs.size() > _rowsSeen) {
        _rowsSeen = runs.size();
        _lostFrames = 0;
        const std::string& level = runs.back().level;
        const int first = IndexOf(runs.front().level);
        if (first < 0) {
            _problems.push_back(level + ": the level is not in the scene list");
            _done = true;
            return true;
        }
        // The tour can start anywhere in the list and wraps round: with 5 levels and a start at
        // index 3, the third row expects (3 + 3 - 1) % 5 = 0.
        const std::string& expected = _levels[(size_t(first) + runs.size() - 1) % count];
        if (runs.size() == _count + 1) {
            if (level != expected)
                _problems.push_back("after " + runs[runs.size() - 2].level + " came " + level + ", not " + expected);
            _done = true;
            return true;
        }
        if (level != expected) _problems.push_back("level " + std::to_string(runs.size()) + " was " + level + ", not " + expected);
    }
    const LevelRun* current = _bot.Current();
    if (current && current->outcome == LevelOutcome::Playing &&
        _runtime.FrameCount() - current->startFrame == LEVEL_FRAME_LIMIT) {
        _problems.push_back(current->level + ": still playing after " + std::to_string(LEVEL_FRAME_LIMIT) + " frames");
        // One short of the linger, so the increment below reaches it in this same frame.
        _lostFrames = LOSE_LINGER_FRAMES - 1;
    }
    const bool leave = current && (current->outcome == LevelOutcome::Lost ||
                                   (current->outcome == LevelOutcome::Playing && _lostFrames > 0));
    // The count runs on past the limit while the old level is still current, so the equality asks
    // for one load only.
    if (leave && ++_lostFrames == LOSE_LINGER_FRAMES) {
        // The last level to play lost: no continue leads on.
        if (runs.size() == _count) {
            _done = true;
            return true;
        }
        const int index = IndexOf(current->level);
        _runtime.Scenes().LoadScene(_levels[(size_t(index < 0 ? 0 : index) + 1) % count]);
    }
    return false;
}

std::vector<LevelRun> LevelTour::Rows() const {
    const std::vector<LevelRun>& runs = _bot.Runs();
    return std::vector<LevelRun>(runs.begin(), runs.begin() + std::ptrdiff_t(std::min(runs.size(), _count)));
}

std::vector<std::string> LevelTour::Problems() const {
    std::vector<std::string> problems = _problems;
    const std::vector<LevelRun> rows = Rows();
    const bool quick = _bot.Settings().style == BotStyle::Quick;
    for (const LevelRun& row : rows) {
        // A level left while still playing matches neither expectation, so it is listed here
        // besides its entry in _problems.
        const LevelOutcome expected = quick || row.enemies == 0 ? LevelOutcome::Won : LevelOutcome::Lost;
        if (row.outcome != expected)
            problems.push_back(row.level + ": " + LevelOutcomeName(row.outcome) + ", the " + BotStyleName(_bot.Settings().style) +
                               " bot should have " + (expected == LevelOutcome::Won ? "won" : "lost"));
    }
    if (!_done || rows.size() < _count)
        problems.push_back("the tour stopped after " + std::to_string(rows.size()) + " of " + std::to_string(_count) + " levels");
    return problems;
}

bool LevelTour::Passed() const { return Problems().empty(); }

}  // namespace App
