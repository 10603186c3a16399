/*
 * Checks the scene list, the boot scene and level scenes against what a playable level needs, and
 * collects every breach as a finding instead of stopping at the first. CheckBoot reads the tap
 * rules, meaning the layers taps hit and how far they reach, from the boot scene's settings;
 * CheckLevel takes those rules, so a caller that wants the configured values checks the boot scene
 * first. CheckLevel gathers the path points once and uses them for the ground, area and reach
 * checks. Findings point at scene objects, so the scene must stay loaded while they are read.
 */
#include "game/levels/LevelRules.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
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

namespace Levels {

namespace {

using Gameplay::Level::GameProcess;
using Gameplay::Level::Character::Enemies::Enemy;
using Gameplay::Level::Character::Enemies::EnemyContainer;
using Gameplay::Level::Character::Player::PlayerController;
using Gameplay::Level::WrappingItem::WrappingZone;

// Appends to the caller's list and never clears it, so several checks can share one list. A
// finding names an object, or a position in the scene list, or neither when the whole scene is
// concerned; the last flag is true for warnings alone.
class Findings {
public:
    explicit Findings(std::vector<Finding>& out) : _out(out) {}
    void Problem(const Engine::GameObject* object, std::string text) { _out.push_back({object, {}, std::move(text), false}); }
    void Problem(const Engine::GameObject& object, std::string text) { Problem(&object, std::move(text)); }
    void WholeScene(std::string text) { Problem(nullptr, std::move(text)); }
    void Entry(std::string entry, std::string text) { _out.push_back({nullptr, std::move(entry), std::move(text), false}); }
    void Warning(const Engine::GameObject& object, std::string text) { _out.push_back({&object, {}, std::move(text), true}); }

private:
    std::vector<Finding>& _out;
};

// Results come in the order the scene visits its objects, and that order decides which one the
// callers take as the first. Enabled and active states are not looked at here; a check that cares
// about them, such as BakeGround, filters the result itself.
template <class T>
std::vector<T*> AllOf(const Engine::Scene& scene) {
    std::vector<T*> found;
    scene.ForEachObject([&](Engine::GameObject& object) { object.GetComponents<T>(found); });
    return found;
}

bool InBuildList(const std::vector<std::string>& buildList, const std::string& name) {
    for (const std::string& b : buildList)
        if (b == name) return true;
    return false;
}

// Parts that, left out, make the level silently unplayable: no hands drop every tap, no money view
// never shows continue after a win.
void CheckPlayerHandsAndWinScreen(const Engine::Scene& scene, Findings& findings) {
    for (PlayerController* player : AllOf<PlayerController>(scene))
        if (!player->Hands()) findings.Problem(player->GetGameObject(), "PlayerController._handController is not set: every tap is dropped");
    for (Gameplay::Level::UI::GameViewController* screens : AllOf<Gameplay::Level::UI::GameViewController>(scene))
        if (!screens->GetMoneyView())
            findings.Problem(screens->GetGameObject(),
                             "GameViewController._moneyView is not set: the continue button never shows after a win");
}

// A tap's ray reports trigger volumes: a cut-scene trigger on a layer it hits stops the taps that
// pass through it before they reach a zone.
void CheckCutSceneTriggers(const Engine::Scene& scene, const TapRules& rules, Findings& findings) {
    for (Gameplay::Level::CadScene::StartPlayCadScene* trigger : AllOf<Gameplay::Level::CadScene::StartPlayCadScene>(scene)) {
        const Engine::GameObject& object = trigger->GetGameObject();
        // Without a collider there is no volume for a ray to hit, so such a trigger cannot block a
        // tap and is passed over.
        if (!object.GetComponent<Engine::Collider>() || !rules.tapMask.Contains(object.Layer())) continue;
        findings.Problem(object, "the cut-scene trigger volume is on layer " + std::to_string(object.Layer()) +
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
        // The grid is baked at a single height, so a surface more than 0.01 away from the first
        // one's is left out without a finding. With the first at height 0, one at 0.005 joins the
        // bake and one at 0.5 does not.
        if (first && std::abs(rect.center.y - first->WorldRect().center.y) > 0.01f) continue;
        // The first accepted surface also supplies the cell size and agent dimensions for the
        // whole bake; those of the other surfaces are not read.
        if (!first) first = surface;
        rects.push_back(rect);
    }
    // The grid is left unbaked here, so the caller must not query it after a false result.
    if (!first) return false;
    for (Engine::NavObstacle* obstacle : AllOf<Engine::NavObstacle>(scene))
        if (obstacle->Enabled() && obstacle->GetGameObject().ActiveInHierarchy()) boxes.push_back(obstacle->WorldBox());
    grid.Bake(rects, boxes, first->WorldRect().center.y, first->CellSize(), first->AgentRadius(), first->AgentHeight());
    return true;
}

// Whether the player, stopping at path point p, stands in the area whose volume has these bounds
// (seen from above: the volume's height is not asked).
bool StopsInside(const Engine::Geometry::Aabb& bounds, const Engine::Vector3& p) {
    // The edges count as inside. For an area from x -2 to 2 and z 10 to 14, a stop at x 2, z 12 is
    // in, whatever its height, and one at z 14.1 is out.
    return p.x >= bounds.min.x && p.x <= bounds.max.x && p.z >= bounds.min.z && p.z <= bounds.max.z;
}

// Reach: a zone that shows on screen but lies beyond the tap ray's length takes no tap. Where the
// player stops in an area (its first path point inside the area's volume) the camera that follows
// the player stands at that point plus its follow offset; from there every zone of the area's
// enemies must be within the attack distance, where the enemy starts and at every roaming point a
// blind enemy may wander to (the zone kept at its height and side offset). One finding per enemy,
// for its farthest zone.
void CheckReach(const Engine::Scene& scene, const PlayerController& player, const std::vector<Engine::Vector3>& points,
                float attackDistance, Findings& findings) {
    const Engine::VirtualCamera* camera = nullptr;
    for (Engine::VirtualCamera* candidate : AllOf<Engine::VirtualCamera>(scene))
        if (!camera && candidate->Follow().Get() == &player.GetTransform()) camera = candidate;
    // Without a camera that follows the player's own transform there is no eye point to measure
    // from, so the check ends without a finding.
    if (!camera) return;
    for (EnemyContainer* area : AllOf<EnemyContainer>(scene)) {
        const Engine::Collider* box = area->GetGameObject().GetComponent<Engine::Collider>();
        // An area without a collider, or without a path point inside it, is skipped quietly
        // because CheckLevel reports both cases itself.
        if (!box) continue;
        const auto bounds = box->Bounds();
        const Engine::Vector3* stop = nullptr;
        for (const Engine::Vector3& p : points)
            if (!stop && StopsInside(bounds, p)) stop = &p;
        if (!stop) continue;
        // The offset is added along the world axes, without any turn of the player: a stop at (0,
        // 0, 10) with an offset of (0, 5, -6) puts the eye at (0, 5, 4).
        const Engine::Vector3 eye = *stop + camera->FollowOffset();
        std::vector<std::pair<Engine::Vector3, std::string>> places;
        std::vector<Enemy*> enemies;
        area->GetGameObject().GetComponentsInChildren<Enemy>(enemies, false);
        for (Enemy* enemy : enemies) {
            const Engine::Vector3 start = enemy->GetTransform().Position();
            // assign drops the previous enemy's places, since the start differs from one enemy to
            // the next. The roaming points belong to the area and are added again for each enemy.
            places.assign(1, {start, "where it starts"});
            if (const Engine::Transform* roots = area->RandomPointsRoot())
                for (const Engine::Transform* point : roots->Children())
                    places.push_back({point->Position(), "at roaming point " + point->GetGameObject().Name()});
            // Stays 0 for an enemy without a usable zone. CheckLevel passes in positive reaches
            // only, so such an enemy gets no reach finding and what is never printed empty.
            float farthest = 0;
            std::string what;
            for (const Engine::Ref<WrappingZone>& ref : enemy->WrappingZones()) {
                const WrappingZone* zone = ref.Get();
                if (!zone) continue;
                const Engine::Collider* collider = zone->GetGameObject().GetComponent<Engine::Collider>();
                // A zone with a collider is measured at the middle of its bounds, as its transform
                // may sit elsewhere: bounds from (1, 0, 2) to (3, 2, 4) give (2, 1, 3).
                const Engine::Vector3 centre =
                    collider ? (collider->Bounds().min + collider->Bounds().max) * 0.5f : zone->GetTransform().Position();
                for (const auto& [place, where] : places) {
                    // centre - start is the zone's offset from its enemy, so adding it to a place
                    // moves the zone there without turning it. With start (0, 0, 20), centre (0,
                    // 1.5, 20), place (3, 0, 25) and eye (0, 5, 4), the zone lands at (3, 1.5,
                    // 25), which is 21.5 from the eye.
                    const float distance = glm::length(place + (centre - start) - eye);
                    if (distance <= farthest) continue;
                    farthest = distance;
                    what = zone->GetGameObject().Name() + " " + where;
                }
            }
            // A zone exactly at the attack distance still counts as within reach.
            if (farthest > attackDistance) {
                // snprintf cuts the message at 255 characters, so long object names shorten the
                // text instead of overrunning the buffer.
                char text[256];
                std::snprintf(text, sizeof text, "out of reach when the player stops in %s: %s is %.1f units from the camera, taps reach %.1f (_attackDistance)",
                              area->GetGameObject().Name().c_str(), what.c_str(), farthest, attackDistance);
                findings.Problem(enemy->GetGameObject(), text);
            }
        }
    }
}

}  // namespace

// Read from a default-constructed Attack, so the fallback mask follows the settings class's own
// default and is not repeated here.
Engine::LayerMask TapRules::DefaultTapMask() { return Services::Data::GameSettings::PlayerSettings::Attack{}.WrappedLayer(); }

TapRules TapRules::Of(const Services::Data::GameSettings::GameProcessConfig& config) {
    const auto& attack = config.PlayerSettings().AttackSettings();
    return {attack.WrappedLayer(), attack.AttackDistance()};
}

// Works on names alone and opens no scene. The duplicate test and the build-list test are
// independent, so one entry can collect a finding from each.
void CheckSceneList(const Services::Data::Scenes::ScenesDataConfig& list, const std::vector<std::string>& buildList,
                    std::vector<Finding>& out) {
    Findings findings(out);
    const auto& entries = list.Scenes();
    if (entries.empty()) findings.Entry("_scenes", "the scene list is empty");
    std::set<std::string> listed;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string& name = entries[i].SceneName();
        const std::string where = "_scenes[" + std::to_string(i) + "]";
        // insert reports false for a name already in the set, so the first occurrence passes and
        // the later ones are flagged: for A, B, A the finding lands on _scenes[2].
        if (!listed.insert(name).second) findings.Entry(where, "'" + name + "' is listed twice (the catalogue then finds neither)");
        // The first name in the build list is taken as the boot scene, which may not serve as a
        // level: with a build list of Boot, L1, an entry named Boot is found in the list and still
        // gets a finding.
        if (!InBuildList(buildList, name)) findings.Entry(where, "'" + name + "' is not in build.json");
        else if (!buildList.empty() && name == buildList.front()) findings.Entry(where, "'" + name + "' is the boot scene");
    }
    // The start scene's name matters only when the list asks for that scene to be loaded;
    // otherwise it may hold anything.
    if (list.IsLoadAppStartScene() && !InBuildList(buildList, list.AppStartScene()))
        findings.Entry("_appStartScene", "'" + list.AppStartScene() + "' is not in build.json");
}

// The boot scene starts the run: its loader opens the saved level, and the catalogue and the settings
// holder it carries must exist before the first level starts.
void CheckBoot(const Engine::Scene& scene, TapRules& rules, std::vector<Finding>& out) {
    Findings findings(out);
    if (AllOf<Services::Scenes::SimpleLoader>(scene).empty()) findings.WholeScene("no boot loader (SimpleLoader)");
    if (AllOf<Services::Data::Scenes::SceneDataManager>(scene).empty()) findings.WholeScene("no scene catalogue (SceneDataManager)");
    // Only the first holder found is read. rules is overwritten only when that holder has a
    // config; in the other cases the caller's values stay as they were.
    const auto holders = AllOf<Services::Data::GameSettings::GameSettings>(scene);
    if (holders.empty()) findings.WholeScene("no game settings (GameSettings)");
    else if (!holders.front()->GameProcessConfig())
        findings.Problem(holders.front()->GetGameObject(), "GameSettings.gameProcessConfig is not set");
    else
        rules = TapRules::Of(*holders.front()->GameProcessConfig());
}

// Reports as much as it can in one pass: a missing part gives a finding, and the later steps carry
// on with whatever was found.
void CheckLevel(const Engine::Scene& scene, const TapRules& rules, const std::function<bool()>& finalEffectLeftOut,
                std::vector<Finding>& out) {
    Findings findings(out);
    // The control object: the four level components on one object.
    const std::vector<Gameplay::Level::StarterGame*> starters = AllOf<Gameplay::Level::StarterGame>(scene);
    GameProcess* process = nullptr;
    if (starters.empty()) {
        findings.WholeScene("no control object (StarterGame, GameProcess, NextSceneLoader, CameraController)");
    } else {
        Engine::GameObject& control = starters.front()->GetGameObject();
        // The first starter's object is treated as the control object. Further ones give a single
        // finding, placed on the second, however many there are.
        if (starters.size() > 1) findings.Problem(starters[1]->GetGameObject(), "a second StarterGame");
        process = control.GetComponent<GameProcess>();
        // Each name brings its own leading space, so the finished text reads like "the control
        // object lacks GameProcess CameraController".
        std::string missing;
        if (!process) missing += " GameProcess";
        if (!control.GetComponent<Services::Scenes::NextSceneLoader>()) missing += " NextSceneLoader";
        if (!control.GetComponent<Gameplay::Level::CameraController>()) missing += " CameraController";
        if (!missing.empty()) findings.Problem(control, "the control object lacks" + missing);
    }

    // The player and its path.
    const std::vector<PlayerController*> players = AllOf<PlayerController>(scene);
    PlayerController* player = process ? process->Player() : nullptr;
    if (players.empty()) findings.WholeScene("no player (PlayerController)");
    else if (process && !player) findings.Problem(process->GetGameObject(), "GameProcess._player is not set");
    // Falls back to the first player in the scene, so the path, area and reach checks still run
    // when the process or its reference is missing.
    if (!player && !players.empty()) player = players.front();
    // points and pointObjects run in parallel: index i means the same path point in both, so they
    // must be filled together. The ground check relies on this to put its finding on the right
    // object.
    std::vector<Engine::Vector3> points;
    std::vector<const Engine::GameObject*> pointObjects;
    if (player) {
        Engine::Transform* path = player->PathRoot();
        if (!path) findings.Problem(player->GetGameObject(), "PlayerController._pathRoot is not set");
        else if (path->Children().empty()) findings.Problem(path->GetGameObject(), "the path has no points");
        else
            for (const Engine::Transform* point : path->Children()) {
                points.push_back(point->Position());
                pointObjects.push_back(&point->GetGameObject());
            }
    }

    // The screens and the finishing effect.
    if (AllOf<Gameplay::Level::UI::GameViewController>(scene).empty()) findings.WholeScene("no game screens (GameViewController)");
    // The callback is asked only when the reference is empty, because the component looks the same
    // whether the field was set to null on purpose or never written.
    if (process && !process->LevelFinalVFX()) {
        if (finalEffectLeftOut())
            findings.Warning(process->GetGameObject(), "no finishing effect (GameProcess._levelFinalVFX is null on purpose)");
        else
            findings.Problem(process->GetGameObject(), "GameProcess._levelFinalVFX is not set (write null to leave it out on purpose)");
    }

    // Path points on the walkable ground.
    Engine::NavGrid ground;
    // Without a surface the points are not tested, which gives one finding for the scene instead
    // of one more for each point.
    if (!BakeGround(scene, ground)) findings.WholeScene("no navigation surface (NavSurface)");
    else
        for (size_t i = 0; i < points.size(); ++i)
            if (!ground.IsWalkableAt(points[i])) findings.Problem(pointObjects[i], "the path point is not on the navigation surface");

    // Enemies: two zones at least (two finished zones defeat an enemy), one of each type at most.
    for (Enemy* enemy : AllOf<Enemy>(scene)) {
        const Engine::GameObject& where = enemy->GetGameObject();
        // Counts filled entries only. A list with one zone and one empty entry gives two findings:
        // the empty entry, and fewer than two zones.
        int zones = 0;
        bool seen[3] = {false, false, false};
        for (const Engine::Ref<WrappingZone>& ref : enemy->WrappingZones()) {
            WrappingZone* zone = ref.Get();
            if (!zone) {
                findings.Problem(where, "an empty entry in _wrappingZones");
                continue;
            }
            ++zones;
            const int type = int(zone->Type());
            static const char* const TYPE_NAMES[] = {"HEAD", "HANDS", "LEGS"};
            // The range test guards both arrays, which are indexed by the zone type's number;
            // TYPE_NAMES must therefore keep the enum's order. A type outside 0 to 2 still counts
            // as a zone but is not tested for duplicates.
            if (type >= 0 && type < 3) {
                if (seen[type]) findings.Problem(where, std::string("two zones of type ") + TYPE_NAMES[type]);
                seen[type] = true;
            }
            if (zone->WrappingCount() < 1) findings.Problem(zone->GetGameObject(), "the zone needs no tape (_maxTapeCount below 1)");
        }
        if (zones < 2) findings.Problem(where, "fewer than two zones (" + std::to_string(zones) + "): it can never be defeated");
    }

    // Areas: the player must stop inside each one, or its enemies never wake.
    for (EnemyContainer* area : AllOf<EnemyContainer>(scene)) {
        const Engine::Collider* box = area->GetGameObject().GetComponent<Engine::Collider>();
        if (!box) {
            findings.Problem(area->GetGameObject(), "the area has no collider");
            continue;
        }
        const auto bounds = box->Bounds();
        // Stays false when there are no path points, so a missing path also brings a finding for
        // every area that has a collider.
        bool contains = false;
        for (const Engine::Vector3& p : points)
            contains = contains || StopsInside(bounds, p);
        if (!contains) findings.Problem(area->GetGameObject(), "no path point lies inside the area");
    }

    CheckPlayerHandsAndWinScreen(scene, findings);
    CheckCutSceneTriggers(scene, rules, findings);
    // The reach check needs a player to follow and a positive distance; a reach of 0 would put
    // practically every zone out of range, so it is treated as nothing to check.
    if (player && rules.attackDistance > 0) CheckReach(scene, *player, points, rules.attackDistance, findings);
}

}  // namespace Levels
