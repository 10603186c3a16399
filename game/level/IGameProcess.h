#pragma once
// IGameProcess: how the level starter sees the game process: three callback lists (initialised,
// completed, failed), its initialisation with the settings, and start / stop of its listening.

#include "game/data/GameProcessConfig.h"
#include "game/events/Action.h"
#include "game/scenes/ScenesDataConfig.h"

namespace Gameplay::Level {

class IGameProcess {
public:
    virtual ~IGameProcess() = default;
    virtual Services::Events::Action<>& OnInitializeEvent() = 0;
    virtual Services::Events::Action<>& OnLevelCompletedEvent() = 0;
    virtual Services::Events::Action<>& OnLevelFailureEvent() = 0;
    virtual void Init(const Services::Data::GameSettings::GameProcessConfig& config,
                      const Services::Data::Scenes::LevelSettings& levelSettings) = 0;
    virtual void StartGame() = 0;
    virtual void StopGame() = 0;
};

}  // namespace Gameplay::Level
