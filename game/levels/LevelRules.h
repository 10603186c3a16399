#pragma once
// LevelRules: what the boot scene, the scene list and every level must hold for the game to be
// played, checked on a built scene. The content validator reports each finding as a line; the
// content tests expect none on the game's own levels. The rules read the scene and change nothing.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Services::Data::GameSettings {
class GameProcessConfig;
}

namespace Services::Data::Scenes {
class ScenesDataConfig;
}

namespace Levels {

// One thing a rule found, in the order the rules run.
struct Finding {
    const Engine::GameObject* object = nullptr;  // what it is about; null: the scene as a whole
    std::string entry;                           // in the scene list, the entry it is about ("_scenes[2]")
    std::string text;
    bool warning = false;  // content left out on purpose, which the game itself warns about: not a problem
};

// What the boot scene's settings set for every level's taps: the layers a tap's ray hits (the
// attack's _wrappedLayer, the game's own default until settings say otherwise) and how far it
// reaches (_attackDistance; 0 without settings: reach is not checked).
struct TapRules {
    Engine::LayerMask tapMask = DefaultTapMask();
    float attackDistance = 0;

    static Engine::LayerMask DefaultTapMask();
    static TapRules Of(const Services::Data::GameSettings::GameProcessConfig& config);
};

// The scene list the catalogue plays, against the build list the scene manager loads from: each
// level once, in the build list, not the boot scene (buildList.front()); the start scene, when the
// list always opens it, in the build list.
void CheckSceneList(const Services::Data::Scenes::ScenesDataConfig& list, const std::vector<std::string>& buildList,
                    std::vector<Finding>& findings);

// The boot scene: the boot loader, the scene catalogue and the settings holder. Sets rules from the
// holder's settings when it has them.
void CheckBoot(const Engine::Scene& scene, TapRules& rules, std::vector<Finding>& findings);

// A level: one control object with the level flow, a player with its path on the walkable ground,
// the screens, the finishing effect, enemies that can be defeated, a stop inside every enemy area,
// taps that reach every zone from that stop and no cut-scene trigger in their way.
// finalEffectLeftOut, asked only when the level has no finishing effect: whether the scene file
// leaves it out on purpose, which makes its absence a warning.
void CheckLevel(const Engine::Scene& scene, const TapRules& rules, const std::function<bool()>& finalEffectLeftOut,
                std::vector<Finding>& findings);

}  // namespace Levels
