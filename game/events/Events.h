#pragma once
// Every event record of the game. Records are plain: public fields only, most with none at all
// (the type is the message). A raiser makes a fresh record for every raise.

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "game/events/EventTrace.h"
#include "game/input/InputData.h"

namespace Gameplay::Level::Character::Enemies {
class EnemyContainer;
}

namespace Services::Events {

// The haptic impulse a PlayVibroEvent asks for.
enum class VibrationType : int32_t { SELECTION = 0, LIGHT = 1, MEDIUM = 2, HEAVY = 3 };

// Level flow.
struct StartInitGameEvent {};
struct GameInitCompleteEvent {};
struct StartGameEvent {};
struct GameCompletedEvent {};
struct SaveMoneyEvent {
    int32_t CurrentSum = 0;  // the amount the reward counter is to collect
    int32_t StartSum = 0;    // the sum the counter starts from
};
struct GameLoseEvent {};

// Game screens.
struct PressContinueEvent {};
struct PressRestartEvent {};
struct PressMainMenuEvent {};

// Player.
struct PlayerTouchInputDataEvent {
    Services::Input::InputData Data;  // one touch sample
};
struct PlayerPathCompletedEvent {};
struct PlayerStartWrap {};
struct PlayerStopWrap {};
struct PlayerDieEvent {};

// Enemies.
struct EnemyReachedPlayerEvent {};
struct EnemyPunchEvent {};
struct BossInitEvent {};
struct BossTakeDamageEvent {
    float Health = 0;     // remaining health, 1 full, 0 defeated
    bool IsDone = false;  // set by the raiser when Health <= 0
};
struct ClearAreaFromEnemyEvent {
    Engine::Ref<Gameplay::Level::Character::Enemies::EnemyContainer> Container;
};

// Cut scenes and haptics.
struct StartCadSceneEvent {};
struct EndCadSceneEvent {};
struct PlayVibroEvent {
    VibrationType Type = VibrationType::SELECTION;
};

// Every event type above, for code that walks them all (the soak's listener census). A new event
// type joins this list.
template <class... Events>
struct EventTypeList {};
using AllEventTypes = EventTypeList<StartInitGameEvent, GameInitCompleteEvent, StartGameEvent, GameCompletedEvent,
                                    SaveMoneyEvent, GameLoseEvent, PressContinueEvent, PressRestartEvent,
                                    PressMainMenuEvent, PlayerTouchInputDataEvent, PlayerPathCompletedEvent,
                                    PlayerStartWrap, PlayerStopWrap, PlayerDieEvent, EnemyReachedPlayerEvent,
                                    EnemyPunchEvent, BossInitEvent, BossTakeDamageEvent, ClearAreaFromEnemyEvent,
                                    StartCadSceneEvent, EndCadSceneEvent, PlayVibroEvent>;

// Payload texts for the event trace.
std::string EventPayloadText(const SaveMoneyEvent& evt);
std::string EventPayloadText(const PlayerTouchInputDataEvent& evt);
std::string EventPayloadText(const BossTakeDamageEvent& evt);
std::string EventPayloadText(const ClearAreaFromEnemyEvent& evt);
std::string EventPayloadText(const PlayVibroEvent& evt);

}  // namespace Services::Events

#include "game/events/EventBus.h"
