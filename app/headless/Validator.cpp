#include "app/headless/Validator.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/common/SceneQuery.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/camera/CutscenePlayer.h"
#include "engine/camera/TimelineLibrary.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavGrid.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Collider.h"
#include "game/data/GameSettings.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyContainer.h"
#include "game/enemies/WrappingZone.h"
#include "game/level/CameraController.h"
#include "game/level/GameProcess.h"
#include "game/level/StartPlayCadScene.h"
#include "game/level/StarterGame.h"
#include "game/player/PlayerController.h"
#include "game/scenes/NextSceneLoader.h"
#include "game/scenes/SceneDataManager.h"
#include "game/scenes/ScenesDataConfig.h"
#include "game/scenes/SimpleLoader.h"
#include "game/ui/GameViewController.h"
#include "game/ui/MoneyView.h"

namespace App {

namespace {

using Gameplay::Level::GameProcess;
using Gameplay::Level::Character::Enemies::Enemy;
using Gameplay::Level::Character::Enemies::EnemyContainer;
using Gameplay::Level::Character::Player::PlayerController;
using Gameplay::Level::WrappingItem::WrappingZone;

// What a scene-wide problem names in place of an object.
constexpr const char* WHOLE_SCENE = "(scene)";
// Where the scene list lives among the settings.
constexpr const char* SCENE_LIST_ASSET = "ScenesDataConfig";

// Collects what the content loader logs while the validator builds, so each becomes a line.
class LoaderLog final : public Engine::ILogSink {
public:
    LoaderLog() { Engine::Log::AddSink(this); }
    ~LoaderLog() override { Engine::Log::RemoveSink(this); }
    void Write(Engine::LogLevel level, std::string_view text) override {
        if (level == Engine::LogLevel::Error) _errors.emplace_back(text);
    }
    // The errors logged since the last call.
    std::vector<std::string> Take() { return std::exchange(_errors, {}); }

private:
    std::vector<std::string> _errors;
};

class Report {
public:
    explicit Report(std::ostream& out) : _out(out) {}
    void Problem(const std::string& file, const std::string& object, const std::string& text) {
        _out << file << ": " << object << ": " << text << '\n';
        ++_problems;
    }
    void Warning(const std::string& file, const std::string& object, const std::string& text) {
        _out << file << ": " << object << ": warning: " << text << '\n';
        ++_warnings;
    }
    // A loader error already names its file and what in it.
    void LoaderError(const std::string& text) {
        _out << text << '\n';
        ++_problems;
    }
    int Problems() const { return _problems; }
    int Warnings() const { return _warnings; }

private:
    std::ostream& _out;
    int _problems = 0;
    int _warnings = 0;
};

// True when the scene file writes the game process's finishing effect as null: a level that has
// none on purpose. (A field left out is a mistake; the game warns either way.)
bool FinalEffectLeftOutOnPurpose(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) return false;
    auto nullIn = [](const nlohmann::json& fields) {
        return fields.is_object() && fields.contains("_levelFinalVFX") && fields["_levelFinalVFX"].is_null();
    };
    for (const nlohmann::json& object : doc["objects"]) {
        if (!object.is_object()) continue;
        if (object.contains("components") && object["components"].is_array())
            for (const nlohmann::json& component : object["components"])
                if (component.is_object() && component.value("type", "") == "GameProcess" && component.contains("fields") &&
                    nullIn(component["fields"]))
                    return true;
        if (object.contains("overrides") && object["overrides"].is_object())
            for (const auto& item : object["overrides"].items())
                if (item.value().is_object() && item.value().contains("GameProcess") && nullIn(item.value()["GameProcess"]))
                    return true;
    }
    return false;
}

template <class T>
std::vector<T*> AllOf(const Engine::Scene& scene) {
    std::vector<T*> found;
    scene.ForEachObject([&](Engine::GameObject& object) { object.GetComponents<T>(found); });
    return found;
}

// What the boot scene sets for every level: the layers a tap's ray hits (the attack's _wrappedLayer,
// the game's own default until the boot scene's settings say otherwise) and how far it reaches
// (_attackDistance, known only from those settings).
struct GameRules {
    Engine::LayerMask tapMask = Services::Data::GameSettings::PlayerSettings::Attack{}.WrappedLayer();
    float attackDistance = 0;  // the tap ray's length; 0 without settings: reach is not checked
};

// Parts that, left out, make the level silently unplayable: no hands drop every tap, no money view
// never shows continue after a win.
void CheckPlayerHandsAndWinScreen(const Engine::Scene& scene, const std::string& file, Report& report) {
    for (PlayerController* player : AllOf<PlayerController>(scene))
        if (!player->Hands())
            report.Problem(file, PathOf(player->GetGameObject()), "PlayerController._handController is not set: every tap is dropped");
    for (Gameplay::Level::UI::GameViewController* screens : AllOf<Gameplay::Level::UI::GameViewController>(scene))
        if (!screens->GetMoneyView())
            report.Problem(file, PathOf(screens->GetGameObject()),
                           "GameViewController._moneyView is not set: the continue button never shows after a win");
}

// A tap's ray reports trigger volumes: a cut-scene trigger on a layer it hits stops the taps that
// pass through it before they reach a zone.
void CheckCutSceneTriggers(const Engine::Scene& scene, const std::string& file, const GameRules& rules, Report& report) {
    for (Gameplay::Level::CadScene::StartPlayCadScene* trigger : AllOf<Gameplay::Level::CadScene::StartPlayCadScene>(scene)) {
        const Engine::GameObject& object = trigger->GetGameObject();
        if (!object.GetComponent<Engine::Collider>() || !rules.tapMask.Contains(object.Layer())) continue;
        report.Problem(file, PathOf(object),
                       "the cut-scene trigger volume is on layer " + std::to_string(object.Layer()) +
                           ", which taps hit (_wrappedLayer " + std::to_string(rules.tapMask.value) +
                           "): it swallows the taps that pass through it; put it on a layer outside that mask");
    }
}

// The scene's walkable ground baked as the navigation system would bake it at the level's start:
// every enabled surface at the first one's height, minus every enabled obstacle. False without a
// surface.
bool BakeGround(const Engine::Scene& scene, Engine::NavGrid& grid) {
    std::vector<Engine::NavRect> rects;
    std::vector<Engine::NavBox> boxes;
    const Engine::NavSurface* first = nullptr;
    for (Engine::NavSurface* surface : AllOf<Engine::NavSurface>(scene)) {
        if (!surface->Enabled() || !surface->GetGameObject().ActiveInHierarchy()) continue;
        const Engine::NavRect rect = surface->WorldRect();
        if (first && std::abs(rect.center.y - first->WorldRect().center.y) > 0.01f) continue;
        if (!first) first = surface;
        rects.push_back(rect);
    }
    if (!first) return false;
    for (Engine::NavObstacle* obstacle : AllOf<Engine::NavObstacle>(scene))
        if (obstacle->Enabled() && obstacle->GetGameObject().ActiveInHierarchy()) boxes.push_back(obstacle->WorldBox());
    grid.Bake(rects, boxes, first->WorldRect().center.y, first->CellSize(), first->AgentRadius(), first->AgentHeight());
    return true;
}

// Whether the player, stopping at path point p, stands in the area whose volume has these bounds
// (seen from above: the volume's height is not asked).
bool StopsInside(const Engine::Geometry::Aabb& bounds, const Engine::Vector3& p) {
    return p.x >= bounds.min.x && p.x <= bounds.max.x && p.z >= bounds.min.z && p.z <= bounds.max.z;
}

// Reach: a zone that shows on screen but lies beyond the tap ray's length takes no tap. Where the
// player stops in an area (its first path point inside the area's volume) the camera that follows
// the player stands at that point plus its follow offset; from there every zone of the area's
// enemies must be within the attack distance, where the enemy starts and at every roaming point a
// blind enemy may wander to (the zone kept at its height and side offset). One line per enemy, for
// its farthest zone.
void CheckReach(const Engine::Scene& scene, const std::string& file, const PlayerController& player,
                const std::vector<Engine::Vector3>& points, float attackDistance, Report& report) {
    const Engine::VirtualCamera* camera = nullptr;
    for (Engine::VirtualCamera* candidate : AllOf<Engine::VirtualCamera>(scene))
        if (!camera && candidate->Follow().Get() == &player.GetTransform()) camera = candidate;
    if (!camera) return;
    for (EnemyContainer* area : AllOf<EnemyContainer>(scene)) {
        const Engine::Collider* box = area->GetGameObject().GetComponent<Engine::Collider>();
        if (!box) continue;
        const auto bounds = box->Bounds();
        const Engine::Vector3* stop = nullptr;
        for (const Engine::Vector3& p : points)
            if (!stop && StopsInside(bounds, p)) stop = &p;
        if (!stop) continue;
        const Engine::Vector3 eye = *stop + camera->FollowOffset();
        std::vector<std::pair<Engine::Vector3, std::string>> places;
        std::vector<Enemy*> enemies;
        area->GetGameObject().GetComponentsInChildren<Enemy>(enemies, false);
        for (Enemy* enemy : enemies) {
            const Engine::Vector3 start = enemy->GetTransform().Position();
            places.assign(1, {start, "where it starts"});
            if (const Engine::Transform* roots = area->RandomPointsRoot())
                for (const Engine::Transform* point : roots->Children())
                    places.push_back({point->Position(), "at roaming point " + point->GetGameObject().Name()});
            float farthest = 0;
            std::string what;
            for (const Engine::Ref<WrappingZone>& ref : enemy->WrappingZones()) {
                const WrappingZone* zone = ref.Get();
                if (!zone) continue;
                const Engine::Collider* collider = zone->GetGameObject().GetComponent<Engine::Collider>();
                const Engine::Vector3 centre =
                    collider ? (collider->Bounds().min + collider->Bounds().max) * 0.5f : zone->GetTransform().Position();
                for (const auto& [place, where] : places) {
                    const float distance = glm::length(place + (centre - start) - eye);
                    if (distance <= farthest) continue;
                    farthest = distance;
                    what = zone->GetGameObject().Name() + " " + where;
                }
            }
            if (farthest > attackDistance) {
                char text[256];
                std::snprintf(text, sizeof text, "out of reach when the player stops in %s: %s is %.1f units from the camera, taps reach %.1f (_attackDistance)",
                              area->GetGameObject().Name().c_str(), what.c_str(), farthest, attackDistance);
                report.Problem(file, PathOf(enemy->GetGameObject()), text);
            }
        }
    }
}

void CheckLevel(const Engine::Scene& scene, const std::string& file, const GameRules& rules, Report& report) {
    // The control object: the four level components on one object.
    const std::vector<Gameplay::Level::StarterGame*> starters = AllOf<Gameplay::Level::StarterGame>(scene);
    GameProcess* process = nullptr;
    if (starters.empty()) {
        report.Problem(file, WHOLE_SCENE, "no control object (StarterGame, GameProcess, NextSceneLoader, CameraController)");
    } else {
        Engine::GameObject& control = starters.front()->GetGameObject();
        if (starters.size() > 1) report.Problem(file, PathOf(starters[1]->GetGameObject()), "a second StarterGame");
        process = control.GetComponent<GameProcess>();
        std::string missing;
        if (!process) missing += " GameProcess";
        if (!control.GetComponent<Services::Scenes::NextSceneLoader>()) missing += " NextSceneLoader";
        if (!control.GetComponent<Gameplay::Level::CameraController>()) missing += " CameraController";
        if (!missing.empty()) report.Problem(file, PathOf(control), "the control object lacks" + missing);
    }

    // The player and its path.
    const std::vector<PlayerController*> players = AllOf<PlayerController>(scene);
    PlayerController* player = process ? process->Player() : nullptr;
    if (players.empty()) report.Problem(file, WHOLE_SCENE, "no player (PlayerController)");
    else if (process && !player) report.Problem(file, PathOf(process->GetGameObject()), "GameProcess._player is not set");
    if (!player && !players.empty()) player = players.front();
    std::vector<Engine::Vector3> points;
    std::vector<std::string> pointPaths;
    if (player) {
        Engine::Transform* path = player->PathRoot();
        if (!path) report.Problem(file, PathOf(player->GetGameObject()), "PlayerController._pathRoot is not set");
        else if (path->Children().empty()) report.Problem(file, PathOf(path->GetGameObject()), "the path has no points");
        else
            for (const Engine::Transform* point : path->Children()) {
                points.push_back(point->Position());
                pointPaths.push_back(PathOf(point->GetGameObject()));
            }
    }

    // The screens and the finishing effect.
    if (AllOf<Gameplay::Level::UI::GameViewController>(scene).empty())
        report.Problem(file, WHOLE_SCENE, "no game screens (GameViewController)");
    if (process && !process->LevelFinalVFX()) {
        if (FinalEffectLeftOutOnPurpose(file))
            report.Warning(file, PathOf(process->GetGameObject()), "no finishing effect (GameProcess._levelFinalVFX is null on purpose)");
        else
            report.Problem(file, PathOf(process->GetGameObject()),
                           "GameProcess._levelFinalVFX is not set (write null to leave it out on purpose)");
    }

    // Path points on the walkable ground.
    Engine::NavGrid ground;
    if (!BakeGround(scene, ground)) report.Problem(file, WHOLE_SCENE, "no navigation surface (NavSurface)");
    else
        for (size_t i = 0; i < points.size(); ++i)
            if (!ground.IsWalkableAt(points[i]))
                report.Problem(file, pointPaths[i], "the path point is not on the navigation surface");

    // Enemies: two zones at least (two finished zones defeat an enemy), one of each type at most.
    for (Enemy* enemy : AllOf<Enemy>(scene)) {
        const std::string where = PathOf(enemy->GetGameObject());
        int zones = 0;
        bool seen[3] = {false, false, false};
        for (const Engine::Ref<WrappingZone>& ref : enemy->WrappingZones()) {
            WrappingZone* zone = ref.Get();
            if (!zone) {
                report.Problem(file, where, "an empty entry in _wrappingZones");
                continue;
            }
            ++zones;
            const int type = int(zone->Type());
            static const char* const TYPE_NAMES[] = {"HEAD", "HANDS", "LEGS"};
            if (type >= 0 && type < 3) {
                if (seen[type]) report.Problem(file, where, std::string("two zones of type ") + TYPE_NAMES[type]);
                seen[type] = true;
            }
            if (zone->WrappingCount() < 1)
                report.Problem(file, PathOf(zone->GetGameObject()), "the zone needs no tape (_maxTapeCount below 1)");
        }
        if (zones < 2) report.Problem(file, where, "fewer than two zones (" + std::to_string(zones) + "): it can never be defeated");
    }

    // Areas: the player must stop inside each one, or its enemies never wake.
    for (EnemyContainer* area : AllOf<EnemyContainer>(scene)) {
        const Engine::Collider* box = area->GetGameObject().GetComponent<Engine::Collider>();
        const std::string where = PathOf(area->GetGameObject());
        if (!box) {
            report.Problem(file, where, "the area has no collider");
            continue;
        }
        const auto bounds = box->Bounds();
        bool contains = false;
        for (const Engine::Vector3& p : points)
            contains = contains || StopsInside(bounds, p);
        if (!contains) report.Problem(file, where, "no path point lies inside the area");
    }

    CheckPlayerHandsAndWinScreen(scene, file, report);
    CheckCutSceneTriggers(scene, file, rules, report);
    if (player && rules.attackDistance > 0) CheckReach(scene, file, *player, points, rules.attackDistance, report);
}

// The boot scene starts the run: its loader opens the saved level, and the catalogue and the settings
// holder it carries must exist before the first level starts.
void CheckBoot(const Engine::Scene& scene, const std::string& file, GameRules& rules, Report& report) {
    if (AllOf<Services::Scenes::SimpleLoader>(scene).empty()) report.Problem(file, WHOLE_SCENE, "no boot loader (SimpleLoader)");
    if (AllOf<Services::Data::Scenes::SceneDataManager>(scene).empty())
        report.Problem(file, WHOLE_SCENE, "no scene catalogue (SceneDataManager)");
    const auto holders = AllOf<Services::Data::GameSettings::GameSettings>(scene);
    if (holders.empty()) report.Problem(file, WHOLE_SCENE, "no game settings (GameSettings)");
    else if (!holders.front()->GameProcessConfig())
        report.Problem(file, PathOf(holders.front()->GetGameObject()), "GameSettings.gameProcessConfig is not set");
    else {
        rules.tapMask = holders.front()->GameProcessConfig()->PlayerSettings().AttackSettings().WrappedLayer();
        rules.attackDistance = holders.front()->GameProcessConfig()->PlayerSettings().AttackSettings().AttackDistance();
    }
}

// Every animator controller and timeline file the scene's objects name, loaded and checked as the
// game loads them (a controller when its animator is created, a timeline when its cut scene
// plays), with the game's own messages: a broken one is a problem here, not a line in the log in
// the middle of a level. A controller shared by several scenes is read and reported once.
void CheckAnimationFiles(Engine::Runtime& runtime, const Engine::Scene& scene, LoaderLog& log, Report& report) {
    Engine::ControllerLibrary& controllers = runtime.GetSystem<Engine::AnimatorSystem>().Controllers();
    for (Engine::Animator* animator : AllOf<Engine::Animator>(scene))
        if (!animator->ControllerName().empty()) controllers.Load(animator->ControllerName());
    Engine::TimelineLibrary& timelines = runtime.GetSystem<Engine::TimelineLibrary>();
    for (Engine::CutscenePlayer* player : AllOf<Engine::CutscenePlayer>(scene))
        if (!player->TimelineFile().empty()) timelines.Check(player->TimelineFile(), scene);
    for (const std::string& error : log.Take()) report.LoaderError(error);
}

// Builds the scene file (scenes/<name>.json of the content folders, or a file given as it is) and
// checks it; level: a level, not the boot scene.
void CheckScene(Engine::Runtime& runtime, Engine::ContentSceneSource& content, LoaderLog& log, const std::string& name,
                int buildIndex, bool level, const std::string& file, GameRules& rules, Report& report) {
    auto scene = std::make_unique<Engine::Scene>(runtime, name, buildIndex);
    const bool built = buildIndex >= 0 ? content.BuildScene(name, *scene) : content.BuildSceneFile(file, name, *scene);
    const std::vector<std::string> errors = log.Take();
    // The loader names a listed scene by its path in the folder: name it as the report does.
    const std::string loaderPath = content.Folders().PathOf("scenes", name);
    for (const std::string& error : errors)
        report.LoaderError(buildIndex >= 0 && error.rfind(loaderPath, 0) == 0 ? file + error.substr(loaderPath.size()) : error);
    if (!built) {
        if (errors.empty()) report.Problem(file, WHOLE_SCENE, "the scene does not load");
        return;
    }
    CheckAnimationFiles(runtime, *scene, log, report);
    if (level) CheckLevel(*scene, file, rules, report);
    else CheckBoot(*scene, file, rules, report);
    scene.reset();
    log.Take();
}

}  // namespace

int ValidateContent(const Engine::ContentFolders& folders, const std::vector<std::string>& files, std::ostream& out) {
    Report report(out);
    LoaderLog log;
    Engine::Runtime runtime;
    runtime.Content() = folders;
    Engine::ContentSceneSource content(runtime.Content());
    const std::string buildFile = folders.PathOfFile("build.json");
    const std::string listFile = folders.PathOf("settings", SCENE_LIST_ASSET);

    std::vector<std::string> buildList;
    const bool haveBuildList = content.ReadBuildList(buildList);
    for (const std::string& error : log.Take()) report.LoaderError(error);
    if (!haveBuildList) report.Problem(buildFile, WHOLE_SCENE, "the build list does not load");

    // The scene list the catalogue plays, against the build list the scene manager loads from.
    auto list = std::dynamic_pointer_cast<Services::Data::Scenes::ScenesDataConfig>(content.LoadAsset(SCENE_LIST_ASSET));
    for (const std::string& error : log.Take()) report.LoaderError(error);
    std::set<std::string> listed;
    if (!list) {
        report.Problem(listFile, WHOLE_SCENE, "the scene list does not load");
    } else {
        const auto& entries = list->Scenes();
        if (entries.empty()) report.Problem(listFile, "_scenes", "the scene list is empty");
        for (size_t i = 0; i < entries.size(); ++i) {
            const std::string& name = entries[i].SceneName();
            const std::string where = "_scenes[" + std::to_string(i) + "]";
            bool inBuild = false;
            for (const std::string& b : buildList) inBuild = inBuild || b == name;
            if (!listed.insert(name).second) report.Problem(listFile, where, "'" + name + "' is listed twice (the catalogue then finds neither)");
            if (!inBuild) report.Problem(listFile, where, "'" + name + "' is not in build.json");
            else if (!buildList.empty() && name == buildList.front()) report.Problem(listFile, where, "'" + name + "' is the boot scene");
        }
        if (list->IsLoadAppStartScene()) {
            bool inBuild = false;
            for (const std::string& b : buildList) inBuild = inBuild || b == list->AppStartScene();
            if (!inBuild) report.Problem(listFile, "_appStartScene", "'" + list->AppStartScene() + "' is not in build.json");
        }
    }

    // Every settings asset loads, also those no scene names yet: those of every folder, each name
    // once, as the first folder that has it gives it.
    std::error_code noThrow;
    std::vector<std::string> assets;
    for (const std::string& folder : folders.List())
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(folder) / "settings", noThrow))
            if (entry.path().extension() == ".json") assets.push_back(entry.path().stem().string());
    std::sort(assets.begin(), assets.end());
    assets.erase(std::unique(assets.begin(), assets.end()), assets.end());
    for (const std::string& asset : assets) {
        if (asset == SCENE_LIST_ASSET) continue;
        const std::string file = folders.PathOf("settings", asset);
        const bool loaded = content.LoadAsset(asset) != nullptr;
        const std::vector<std::string> errors = log.Take();
        for (const std::string& error : errors) report.Problem(file, "(asset)", error);
        if (!loaded && errors.empty()) report.Problem(file, "(asset)", "the asset does not load");
    }

    int scenes = 0, levels = 0;
    GameRules rules;
    for (size_t i = 0; i < buildList.size(); ++i) {
        const std::string file = folders.PathOf("scenes", buildList[i]);
        if (!std::filesystem::exists(file)) {
            report.Problem(buildFile, "scenes[" + std::to_string(i) + "]", "'" + buildList[i] + "' has no scene file " + file);
            continue;
        }
        if (i > 0 && list && !listed.count(buildList[i]))
            report.Warning(buildFile, "scenes[" + std::to_string(i) + "]", "'" + buildList[i] + "' is not in the scene list: no level leads to it");
        CheckScene(runtime, content, log, buildList[i], int(i), i > 0, file, rules, report);
        ++scenes;
        levels += i > 0;
    }
    // Files given by path are read exactly as named (any folder, any extension) and build with the
    // content folders' prefabs and settings.
    for (const std::string& file : files) {
        if (!std::filesystem::exists(file)) {
            report.Problem(file, WHOLE_SCENE, "no such file");
            continue;
        }
        const std::string name = std::filesystem::path(file).stem().string();
        CheckScene(runtime, content, log, name, -1, true, file, rules, report);
        ++scenes;
        ++levels;
    }

    if (report.Problems() > 0) {
        out << report.Problems() << (report.Problems() == 1 ? " problem" : " problems") << " in " << scenes << " scenes\n";
        return 1;
    }
    std::string shown;
    for (const std::string& folder : folders.List()) shown += (shown.empty() ? "" : " over ") + folder;
    out << "content " << shown << ": " << scenes << " scenes (" << levels << " levels) valid";
    if (report.Warnings() > 0) out << ", " << report.Warnings() << (report.Warnings() == 1 ? " warning" : " warnings");
    out << '\n';
    return 0;
}

}  // namespace App
