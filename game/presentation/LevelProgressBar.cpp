/*
 * Turns the player's position into a fraction of the path's length and shows it as a fill, with
 * dots and ticks for the enemy areas. Start measures the path into two parallel lists, points and
 * running lengths, and the dots are then placed as fractions of the total. After that LateUpdate
 * projects the player onto the path and watches the areas; both steps feed SetProgress, which
 * keeps the highest value so far. The path is measured once, so points moved later do not change
 * the bar.
 */
#include "game/presentation/LevelProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/EnemyContainer.h"
#include "game/player/PlayerController.h"
#include "game/presentation/FeedbackTrace.h"
#include "game/presentation/UiPieces.h"

namespace Presentation {

namespace {

using Gameplay::Level::Character::Enemies::EnemyContainer;
using Gameplay::Level::Character::Player::PlayerController;

// Canvas units across: an area's dot, its tick's disc, the tick's strokes.
constexpr float DOT_SIZE = 30;
constexpr float DOT_CORE = 14;
constexpr float TICK_SIZE = 44;
constexpr Engine::Vector2 TICK_SHORT{16, 8};
constexpr Engine::Vector2 TICK_LONG{28, 8};
// A new tick pops: this much larger at first, settling over this many seconds.
constexpr float POP_GROW = 0.5f;
constexpr float POP_TIME = 0.3f;
constexpr float FILL_STEP = 1000;

const Engine::Color DOT_RING = Rgb(0x1b2a4a);
const Engine::Color DOT_CORE_COLOR = Rgb(0xd63a2a);
const Engine::Color TICK_DISC = Rgb(0x3fbf5f);
const Engine::Color TICK_MARK = Rgb(0xffffff);

// Whether the point, at the box's height, lies in the box.
bool InsideAtHeight(const Engine::Geometry::Obb& box, Engine::Vector3 point) {
    // The point is a copy, so moving it to the centre's height leaves the caller's value alone.
    point.y = box.center.y;
    const Engine::Vector3 d = point - box.center;
    // The offset is projected on the box's own axes, so a turned box is tested correctly; the
    // small slack keeps a point on a face inside.
    for (int i = 0; i < 3; ++i)
        if (std::abs(glm::dot(d, box.axes[i])) > box.half[i] + 1e-4f) return false;
    return true;
}

}  // namespace

void LevelProgressBar::Describe(Engine::TypeBuilder<LevelProgressBar>& type) {
    type.Field("_fill", &LevelProgressBar::_fill).Field("_track", &LevelProgressBar::_track);
}

void LevelProgressBar::Start() {
    _player = GetGameObject().GetScene().FindFirst<PlayerController>();
    // Must come before PlaceDots, which divides by the total length measured here.
    MeasurePath();
    PlaceDots();
    if (Engine::Image* fill = _fill.Get()) fill->SetFillAmount(0);
}

void LevelProgressBar::MeasurePath() {
    _points.clear();
    _reached.clear();
    const PlayerController* player = _player.Get();
    if (!player) return;
    // Point 0 is where the player stands now. With no path root it stays the only point, the total
    // is 0, and no dots are placed.
    _points.push_back(player->GetTransform().Position());
    if (const Engine::Transform* root = player->PathRoot())
        for (const Engine::Transform* point : root->Children()) _points.push_back(point->Position());
    float length = 0;
    // _reached[i] belongs to _points[i], so both lists must grow together: stretches of 3 and 4
    // units give 0, 3, 7.
    _reached.push_back(0);
    for (size_t i = 1; i < _points.size(); ++i) {
        length += glm::length(_points[i] - _points[i - 1]);
        _reached.push_back(length);
    }
}

void LevelProgressBar::PlaceDots() {
    _dots.clear();
    const float total = _reached.empty() ? 0 : _reached.back();
    // A path without length has no fractions; this also keeps the division below from dividing by
    // zero.
    if (total <= 0) return;
    std::vector<EnemyContainer*> areas;
    GetGameObject().GetScene().ForEachObject([&](Engine::GameObject& object) { object.GetComponents(areas); });
    for (EnemyContainer* area : areas) {
        const auto* box = area->GetComponent<Engine::BoxCollider>();
        if (!box) continue;
        const Engine::Geometry::WorldShape shape = box->WorldShape();
        // The first point of the path in the area is where the player stops there.
        for (size_t i = 1; i < _points.size(); ++i) {
            // The search starts at index 1, so the starting place never counts as a stop, and an
            // area with no path point inside gets no dot.
            if (!InsideAtHeight(shape.box, _points[i])) continue;
            AreaDot& dot = _dots.emplace_back();
            dot.area = area;
            // With lengths 0, 3, 7, an area stopping the player at point 1 gets 3 / 7, about 0.43.
            dot.place = _reached[i] / total;
            break;
        }
    }
    // Areas come in the order the scene gives them; the sort puts them in path order for
    // DotPlaces, and equal places keep the order found.
    std::stable_sort(_dots.begin(), _dots.end(), [](const AreaDot& a, const AreaDot& b) { return a.place < b.place; });
    Engine::Image* track = _track ? _track.Get() : _fill.Get();
    // The dots stay in the list without images, so the areas are still watched and counted.
    if (!track) return;
    for (AreaDot& dot : _dots) {
        // The place is the horizontal anchor, so the dot keeps its fraction of the track whatever
        // the track's width.
        const Engine::Vector2 anchor{dot.place, 0.5f};
        Engine::Image& ring = AddImagePiece(track->GetTransform(), "AreaDot", Engine::ImageShape::Circle, DOT_RING, anchor,
                                            {0, 0}, {DOT_SIZE, DOT_SIZE});
        AddImagePiece(ring.GetTransform(), "Core", Engine::ImageShape::Circle, DOT_CORE_COLOR, {0.5f, 0.5f}, {0, 0},
                      {DOT_CORE, DOT_CORE});
        dot.dot = &ring;
        // The tick hangs from the track, not from the ring, because the ring's object is switched
        // off when the area clears. It starts at alpha 0.
        Engine::Image& disc = AddImagePiece(track->GetTransform(), "AreaTick", Engine::ImageShape::Circle,
                                            Faded(TICK_DISC, 0), anchor, {0, 0}, {TICK_SIZE, TICK_SIZE});
        // A check mark: a short stroke down to the right, a long one up to the right.
        Engine::Image& shortStroke = AddImagePiece(disc.GetTransform(), "Short", Engine::ImageShape::RoundedRectangle,
                                                   Faded(TICK_MARK, 0), {0.5f, 0.5f}, {-7, -2}, TICK_SHORT);
        shortStroke.SetRotation(-45);
        shortStroke.SetCornerRadius(4);
        Engine::Image& longStroke = AddImagePiece(disc.GetTransform(), "Long", Engine::ImageShape::RoundedRectangle,
                                                  Faded(TICK_MARK, 0), {0.5f, 0.5f}, {5, 3}, TICK_LONG);
        longStroke.SetRotation(50);
        longStroke.SetCornerRadius(4);
        dot.tick = &disc;
    }
}

void LevelProgressBar::LateUpdate() {
    FollowPlayer();
    WatchAreas(GetGameObject().GetScene().GetRuntime().DeltaTime());
}

void LevelProgressBar::FollowPlayer() {
    const PlayerController* player = _player.Get();
    // At least one stretch and a length above 0 are needed, since the total is the divisor at the
    // end.
    if (!player || _points.size() < 2 || _reached.back() <= 0) return;
    const Engine::Vector3 at = player->GetTransform().Position();
    // The nearest of this stretch and the next two: the player only goes forward, and may pass a
    // short stretch within a frame.
    float bestDistance = 0, bestAlong = 0;
    size_t best = _segment;
    for (size_t s = _segment; s + 1 < _points.size() && s <= _segment + 2; ++s) {
        const Engine::Vector3 a = _points[s], b = _points[s + 1];
        const Engine::Vector3 ab = b - a;
        const float lengthSquared = glm::dot(ab, ab);
        // t is the nearest point's place on the stretch, 0 at a and 1 at b. For a stretch from x =
        // 0 to 4 and a player at x = 3, it is 12 / 16 = 0.75. A stretch of no length counts as
        // walked, which avoids dividing by zero.
        const float t = lengthSquared > 0 ? std::clamp(glm::dot(at - a, ab) / lengthSquared, 0.0f, 1.0f) : 1.0f;
        const float distance = glm::length(at - (a + ab * t));
        // The first stretch is taken unconditionally to seed the distance; on a tie the earlier
        // stretch stays.
        if (s == _segment || distance < bestDistance) {
            bestDistance = distance;
            // If 3 units lie before that 4-unit stretch, this gives 3 + 0.75 * 4 = 6, and 6 / 7 of
            // the bar.
            bestAlong = _reached[s] + t * std::sqrt(lengthSquared);
            best = s;
        }
    }
    _segment = best;
    SetProgress(bestAlong / _reached.back());
}

void LevelProgressBar::SetProgress(float progress) {
    // Taking the maximum lets a dot push the fill ahead of the player: it then waits there until
    // the player's own fraction passes it.
    _progress = std::max(_progress, std::clamp(progress, 0.0f, 1.0f));
    // Only the shown amount is rounded, _progress keeps its precision: 0.1238 becomes floor(124.3)
    // / 1000 = 0.124.
    if (Engine::Image* fill = _fill.Get()) fill->SetFillAmount(std::floor(_progress * FILL_STEP + 0.5f) / FILL_STEP);
}

void LevelProgressBar::WatchAreas(float deltaTime) {
    for (AreaDot& dot : _dots) {
        const EnemyContainer* area = dot.area.Get();
        if (!area) continue;
        const bool alive = area->ActiveEnemies().Any();
        // The area wakes when the player stops in it: the fill meets its dot, though the player
        // halts a little short of the point.
        if (alive && !dot.seenAlive) SetProgress(dot.place);
        // Updated after the check above, so the fill is pushed to the dot only on the first frame
        // with a living enemy. An area that never had one is not taken for cleared.
        dot.seenAlive = dot.seenAlive || alive;
        if (!dot.cleared && dot.seenAlive && !alive) {
            dot.cleared = true;
            // Starts the pop, whose first step is drawn further down in this same pass.
            dot.popAge = 0;
            if (Engine::Image* ring = dot.dot.Get()) ring->GetGameObject().SetActive(false);
            FeedbackTrace::Report("cleared", &area->GetGameObject());
        }
        Engine::Image* disc = dot.tick.Get();
        if (dot.popAge < 0 || !disc) continue;
        const float u = std::min(dot.popAge / POP_TIME, 1.0f);
        // Falls from 1.5 at the start through 1.125 at half time to 1.
        const float scale = 1 + POP_GROW * (1 - u) * (1 - u);
        disc->GetTransform().SetLocalScale({scale, scale, 1});
        // Opaque after a third of the pop, about 0.1 seconds.
        const float alpha = std::min(1.0f, u * 3);
        disc->SetColor(Faded(TICK_DISC, alpha));
        for (const Engine::Transform* stroke : disc->GetTransform().Children())
            if (auto* image = stroke->GetGameObject().GetComponent<Engine::Image>()) image->SetColor(Faded(TICK_MARK, alpha));
        // The pass with u at 1 has already drawn the final size and full alpha, so stopping here
        // leaves the tick at rest in its last look.
        dot.popAge = u >= 1 ? -1 : dot.popAge + deltaTime;
    }
}

std::vector<float> LevelProgressBar::DotPlaces() const {
    std::vector<float> places;
    for (const AreaDot& dot : _dots) places.push_back(dot.place);
    return places;
}

int LevelProgressBar::ClearedCount() const {
    return int(std::count_if(_dots.begin(), _dots.end(), [](const AreaDot& dot) { return dot.cleared; }));
}

}  // namespace Presentation

TAPEWISE_REGISTER_COMPONENT(Presentation::LevelProgressBar);
