#pragma once
// AutoPlayer: a bot that plays the game like a person, through the touch input only. Before each
// frame it looks at the game (the player's state, the enemies of the area the player stands in,
// the screens) and, when a person would, puts a finger down on the screen and lifts it a frame or
// two later:
//   - in the player's attack state, with the hands in (no wrap accepted yet in this visit), it picks
//     a living enemy's open zone that a tap there would reach (the first thing a ray from the main
//     camera through the point meets, within the attack distance) and taps it: a blind enemy's
//     first (it wanders off), else the nearest enemy's, the zone closest to finished;
//   - on the win screen it taps continue once the button shows; on the lose screen restart (or,
//     when told to stop on a loss, nothing).
// The idle style never taps in a level: it loses every level with enemies.
//
// It reads the game's state through the game's public types and changes nothing in the game; the
// same runtime, seed and style give the same taps. It keeps one row per level played (level name,
// frames, game seconds, taps, how the level paced, outcome) for reports.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class Runtime;
}  // namespace Engine

namespace Services::Events {
struct GameCompletedEvent;
struct GameLoseEvent;
struct PlayerStartWrap;
}  // namespace Services::Events

namespace Gameplay::Level::Character::Player {
class PlayerController;
}

namespace App {

enum class BotStyle { Quick, Idle };

// "quick" or "idle"; false for any other text.
bool ParseBotStyle(const std::string& text, BotStyle& style);
const char* BotStyleName(BotStyle style);

struct AutoPlayerSettings {
    BotStyle style = BotStyle::Quick;
    int holdFrames = 2;        // frames the finger stays down for a tap (at least 1)
    int reactionFrames = 6;    // frames between seeing something to tap and the finger going down
    bool restartOnLose = true; // tap restart on the lose screen; false: leave the level lost
    bool continueOnWin = true; // tap continue on the win screen
    int fingerId = 0;          // the finger the bot taps with
};

enum class LevelOutcome { Playing, Won, Lost };
const char* LevelOutcomeName(LevelOutcome outcome);

// One level as the bot played it, from the frame its scene became active to the frame its outcome
// showed (or to the last frame seen, while still playing).
struct LevelRun {
    std::string level;           // the scene's name
    uint64_t startFrame = 0;     // the runtime's frame count when the scene became active
    uint64_t frames = 0;         // frames played
    double seconds = 0;          // game seconds played
    int taps = 0;                // taps on zones (buttons not counted)
    int enemies = 0;             // enemies in the level's scene when it became active
    int bosses = 0;              // of those, bosses
    // How the level paced, in game seconds (negative: it never happened):
    double walkSeconds = 0;      // the player walking the path (not while a cut scene holds it)
    double firstChance = -1;     // from the level's start to the first moment a tap could take
                                 // (the quick style only: the idle one never looks)
    double tapDelay = -1;        // the longest wait, over the areas the player stopped in, from
                                 // the stop to the first wrap there
    double handsCycle = -1;      // the longest wrap, from the accepted tap to the hands being back
    LevelOutcome outcome = LevelOutcome::Playing;
};

class AutoPlayer {
public:
    // The runtime is not owned and must outlive the bot. The boot scene (any scene without a player
    // or screens) is not a level: it gets no row.
    explicit AutoPlayer(Engine::Runtime& runtime, AutoPlayerSettings settings = {});
    // Takes its listeners off the game's event bus.
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Looks at the game and reports this frame's finger events to the input system. Call once
    // before each frame (Runtime::Frame or the platform's step).
    void BeforeFrame();

    // Every level seen so far, in order; the last one may still be playing.
    const std::vector<LevelRun>& Runs() const { return _runs; }
    // The level being played now, or nullptr (boot scene, between levels).
    const LevelRun* Current() const;
    // Zone taps over the whole run.
    int TotalTaps() const { return _totalTaps; }
    const AutoPlayerSettings& Settings() const { return _settings; }

private:
    enum class Finger { Up, Down };

    void TrackScene();
    // The level's outcome as the game announces it on its bus; the first one counts.
    void OnCompleted(const Services::Events::GameCompletedEvent& evt);
    void OnLose(const Services::Events::GameLoseEvent& evt);
    void OnStartWrap(const Services::Events::PlayerStartWrap& evt);
    // Updates the pacing figures of the level being played from the player's state.
    void Observe(LevelRun& run);
    void SetOutcome(LevelOutcome outcome);
    // A point to tap now, or false when there is nothing a person would tap.
    bool PickZonePoint(Engine::Vector2& pixel);
    bool PickButtonPoint(const LevelRun& run, Engine::Vector2& pixel) const;
    bool OnScreen(const Engine::Vector2& pixel) const;
    void Press(const Engine::Vector2& pixel);
    void Release();

    Engine::Runtime& _runtime;
    AutoPlayerSettings _settings;
    // The level's player; absent once its scene is gone.
    Engine::Ref<Gameplay::Level::Character::Player::PlayerController> _player;
    std::vector<LevelRun> _runs;
    std::string _sceneName;        // the active scene seen last
    bool _inLevel = false;         // the active scene is a level with a row in _runs
    uint64_t _sceneFrame = 0;      // frame count when the active scene was seen first
    double _sceneTime = 0;         // game time then
    Finger _finger = Finger::Up;
    Engine::Vector2 _fingerAt{0};
    int _framesHeld = 0;
    int _waitFrames = 0;           // reaction time still to pass before the next tap
    int _totalTaps = 0;
    // Pacing: the area the player last stopped in, when, and whether it has had its first wrap;
    // when the wrap under way began (negative: none).
    const void* _stopArea = nullptr;
    Engine::Vector3 _playerAt{0};  // the player's position at the last observation
    double _stopTime = 0;
    bool _awaitingFirstWrap = false;
    double _wrapStart = -1;
};

// The rows as a table, one line per level after a header:
// "level  enemies  frames  seconds  taps  outcome  walk%  chance  delay  hands" (walk%: the share
// of the level spent walking; chance, delay, hands: firstChance, tapDelay, handsCycle in seconds,
// "-" when they never happened).
std::string FormatRunTable(const std::vector<LevelRun>& runs);

}  // namespace App
