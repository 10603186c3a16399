/*
 * Draws a glove that taps beside one wrappable zone until the player's first wrap starts. Start
 * builds the parts hidden and sets _running only on the right level while the lesson is not yet
 * stored as done. Each LateUpdate asks PickZone for a zone with its screen point and radius, moves
 * _shown toward 1 or 0, lets Place lay the parts out around that point and lets Show tint them.
 * OnStartWrap clears _running and stores the lesson as done, after which LateUpdate keeps working
 * only until the glove has faded out.
 */
#include "game/presentation/TapTutorial.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/device/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/DataManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyContainer.h"
#include "game/enemies/WrappingZone.h"
#include "game/player/PlayerAttackState.h"
#include "game/player/PlayerController.h"
#include "game/presentation/FeedbackTrace.h"
#include "game/presentation/TapProbe.h"
#include "game/presentation/UiPieces.h"
#include "game/scenes/SceneDataManager.h"

namespace Presentation {

namespace {

using Gameplay::Level::Character::Enemies::Enemy;
using Gameplay::Level::Character::Player::PlayerController;
using Gameplay::Level::WrappingItem::WrappingZone;
using namespace Services::Events;

constexpr float PI = 3.14159265f;
// One tap of the glove: seconds, how far it pushes toward the zone (canvas units), how much it shrinks.
constexpr float TAP_PERIOD = 0.9f;
// Place multiplies this by the canvas scale; FINGER_GAP is already in pixels and is not scaled.
constexpr float TAP_PUSH = 18;
constexpr float TAP_SQUEEZE = 0.06f;
// Pixels between the zone's edge and the fingertip at rest.
constexpr float FINGER_GAP = 6;
// The glove's fade, per second.
constexpr float FADE_SPEED = 6;
// The glove leans this way from its zone (down and to the right), and the mirror near the right edge.
constexpr Engine::Vector2 LEAN{0.55f, -0.835f};
constexpr float OUTLINE = 12;

const Engine::Color GLOVE = Rgb(0xffffff);
const Engine::Color CUFF = Rgb(0xdfe6ef);
const Engine::Color INK = Rgb(0x1b2a4a);

// Counterclockwise with y up: (0, 1) turned by 90 degrees becomes (-1, 0).
Engine::Vector2 Turned(Engine::Vector2 v, float degrees) {
    const float r = degrees * PI / 180;
    return {std::cos(r) * v.x - std::sin(r) * v.y, std::sin(r) * v.x + std::cos(r) * v.y};
}

}  // namespace

void TapTutorial::Describe(Engine::TypeBuilder<TapTutorial>& type) {
    type.Field("_level", &TapTutorial::_level).Field("_key", &TapTutorial::_key);
}

// From creation to destruction: taken off the bus inside a dispatch, a listener would make the bus
// skip the next one for that event.
void TapTutorial::OnCreate() { AddListeners(); }

void TapTutorial::OnDestroy() { RemoveListeners(); }

void TapTutorial::AddListeners() {
    // _listening pairs each registration with one removal, so a repeated call does nothing.
    if (_listening) return;
    EventBus<PlayerStartWrap>::AddListener(this, &TapTutorial::OnStartWrap, false);
    _listening = true;
}

void TapTutorial::RemoveListeners() {
    if (!_listening) return;
    EventBus<PlayerStartWrap>::RemoveListener(this, &TapTutorial::OnStartWrap);
    _listening = false;
}

void TapTutorial::Start() {
    // Made hidden on every level, run or not: each visit of a level builds the same objects.
    MakeGlove();
    // The parts are created opaque, so this call is what hides them.
    Show(0);
    const auto* catalogue = Services::Data::Scenes::SceneDataManager::Instance();
    // Every early return here leaves _running false; with _shown at 0, LateUpdate then does
    // nothing on this level.
    if (!catalogue || catalogue->LevelNumber(GetGameObject().GetScene().Name()) != _level) return;
    auto* data = Services::Data::DataManager::Instance();
    if (!data || data->LevelTutorial()->GetTutorValue(_key) >= 1) return;
    _player = GetGameObject().GetScene().FindFirst<PlayerController>();
    _running = true;
}

void TapTutorial::OnStartWrap(const PlayerStartWrap&) {
    if (!_running) return;
    // Cleared first, so later wraps return above and the key is stored once. Without a data
    // manager the lesson still ends for this visit.
    _running = false;
    if (auto* data = Services::Data::DataManager::Instance()) data->LevelTutorial()->SaveIntData(_key, 1);
    FeedbackTrace::Report("tutorial-done", nullptr);
}

void TapTutorial::MakeGlove() {
    // The root has no size and no alpha: it is only the point that Place moves to the fingertip,
    // carrying the parts with it.
    Engine::Image& root = AddImagePiece(GetTransform(), "Glove", Engine::ImageShape::Circle, Rgb(0, 0), {0, 0}, {0, 0}, {0, 0});
    _glove = &root.GetGameObject();
    Engine::Transform& at = root.GetTransform();
    struct Shape {
        Engine::Vector2 at, size;
        float turn, radius;
        Engine::Color color;
    };
    // The glove with its finger up and the fingertip at the origin: finger, palm, thumb, cuff.
    const Shape shapes[] = {
        {{0, -40}, {36, 86}, 0, 18, GLOVE},
        {{26, -112}, {100, 92}, 0, 32, GLOVE},
        {{-26, -106}, {34, 62}, 40, 17, GLOVE},
        {{28, -168}, {108, 34}, 0, 12, CUFF},
    };
    // Outlines first, so the white parts join into one silhouette drawn over them.
    for (bool outline : {true, false})
        for (const Shape& shape : shapes) {
            // The extra 12 units are shared by both sides, so the rim is 6 wide and the corner
            // radius grows by 6 to match: the 36 by 86 finger of radius 18 gets an outline of 48
            // by 98 and radius 24.
            const Engine::Vector2 size = outline ? shape.size + OUTLINE : shape.size;
            const Engine::Color color = outline ? INK : shape.color;
            Engine::Image& image = AddImagePiece(at, outline ? "Outline" : "Part", Engine::ImageShape::RoundedRectangle,
                                                 color, {0.5f, 0.5f}, shape.at, size);
            image.SetCornerRadius(shape.radius + (outline ? OUTLINE * 0.5f : 0));
            // Stores the unturned place and the full colour. Place and Show start from these each
            // time, so turns and fades never accumulate.
            _pieces.push_back({&image, shape.at, shape.turn, color});
        }
    // The curled fingers' creases.
    for (float x : {40.0f, 62.0f}) {
        Engine::Image& crease = AddImagePiece(at, "Crease", Engine::ImageShape::RoundedRectangle, INK, {0.5f, 0.5f},
                                              {x, -84}, {6, 30});
        crease.SetCornerRadius(3);
        _pieces.push_back({&crease, {x, -84}, 0, INK});
    }
    // Kept out of _pieces because its size and alpha follow the phase of the tap, which Show knows
    // nothing about.
    Engine::Image& pulse = AddImagePiece(at, "Pulse", Engine::ImageShape::Circle, Rgb(0xffffff, 0), {0.5f, 0.5f}, {0, 0},
                                         {40, 40});
    pulse.SetStrokeWidth(8);
    _pulse = &pulse;

    // A child of the tutorial's object, not of the glove, so Place can position it separately and
    // keep it on the screen.
    Engine::GameObject& hint = GetGameObject().GetScene().CreateGameObject("TapToWrap", &GetTransform());
    hint.AddComponent<Engine::RectTransform>().Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {700, 100});
    auto& text = hint.AddComponent<Engine::Text>();
    text.SetText("TAP TO WRAP");
    text.SetFontSize(64);
    text.SetAlignment(Engine::TextAlignment::Center);
    text.SetRaycastTarget(false);
    text.SetOutlineColor(INK);
    text.SetOutlineWidth(6);
    text.SetShadowColor(Rgb(0, 0.33f));
    text.SetShadowOffset({0, -6});
    text.SetShadowSoftness(6);
    _hint = &text;
}

// Returns the zone with its screen point and apparent radius in pixels. When it returns nullptr,
// pixel and radius are left as the caller set them.
WrappingZone* TapTutorial::PickZone(Engine::Vector2& pixel, float& radius) const {
    using Gameplay::Level::FSM::PlayerState::PlayerAttackState;
    const PlayerController* player = _player.Get();
    const auto* attack = player ? dynamic_cast<const PlayerAttackState*>(player->CurrentState()) : nullptr;
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!attack || attack->IsAttack() || !camera || !player->Scanner()) return nullptr;
    auto* area = player->Scanner()->CurrentEnemyContainer();
    if (!area) return nullptr;
    const Engine::Vector2 screen = camera->PixelSize();
    const Engine::Vector3 from = player->GetTransform().Position();
    WrappingZone* best = nullptr;
    float bestDistance = 0;
    for (auto& living : area->ActiveEnemies()) {
        auto* enemy = dynamic_cast<Enemy*>(&living);
        if (!enemy) continue;
        const float distance = glm::length(enemy->GetTransform().Position() - from);
        // best is set only by an enemy that offered a usable zone, so a nearer enemy without one
        // does not hide a farther one. With enemies at 3 (no zone), 5 and 4, the one at 5 is taken
        // first and then replaced by the one at 4.
        if (best && distance >= bestDistance) continue;
        // The nearest enemy's zone that shows largest and that a tap at its middle would take.
        WrappingZone* pick = nullptr;
        float pickRadius = 0;
        Engine::Vector2 pickPixel{0};
        for (const auto& ref : enemy->WrappingZones()) {
            WrappingZone* zone = ref.Get();
            const auto* collider = zone ? zone->GetComponent<Engine::Collider>() : nullptr;
            if (!collider || zone->IsWrapping() || !zone->GetGameObject().ActiveInHierarchy()) continue;
            const Engine::Geometry::Aabb bounds = collider->Bounds();
            const Engine::Vector3 centre = (bounds.min + bounds.max) * 0.5f;
            const Engine::Vector3 point = camera->WorldToScreenPoint(centre);
            // Behind the camera the projected x and y mean nothing, and a point off the screen
            // cannot be tapped.
            if (point.z <= 0 || point.x < 0 || point.y < 0 || point.x >= screen.x || point.y >= screen.y) continue;
            const TapProbeResult probe = ProbeTap(*camera, {point.x, point.y}, player->Settings().AttackSettings());
            // Another zone in front would also give Target, so the collider must be this zone's
            // own.
            if (probe.hit != TapHit::Target || probe.collider.Get() != collider) continue;
            // Dividing the half diagonal by the root of 3 gives half the side of a cube with that
            // diagonal: a cube of side 2 gives 1.
            const float halfSize = glm::length(bounds.max - bounds.min) * 0.5f / std::sqrt(3.0f);
            // Perspective size: FieldOfView in degrees times PI / 360 is half the angle in
            // radians. A half size of 0.5 at depth 5, with a 60 degree view on 1920 pixels of
            // height, gives about 166 pixels.
            const float r = halfSize * screen.y / (2 * point.z * std::tan(camera->FieldOfView() * PI / 360));
            if (pick && r <= pickRadius) continue;
            pick = zone;
            pickRadius = r;
            pickPixel = {point.x, point.y};
        }
        if (!pick) continue;
        best = pick;
        bestDistance = distance;
        pixel = pickPixel;
        radius = pickRadius;
    }
    return best;
}

void TapTutorial::LateUpdate() {
    // Continues after the lesson has ended while _shown is above 0, so the glove fades instead of
    // vanishing.
    if (!_glove || (!_running && _shown <= 0)) return;
    const float deltaTime = GetGameObject().GetScene().GetRuntime().DeltaTime();
    Engine::Vector2 pixel{0};
    float radius = 0;
    WrappingZone* zone = _running ? PickZone(pixel, radius) : nullptr;
    // _pointedAt is kept while no zone is found, so returning to the same zone is not reported
    // again.
    if (zone && zone != _pointedAt.Get()) {
        _pointedAt = zone;
        FeedbackTrace::Report("tutorial", &zone->GetGameObject());
    }
    const float target = zone ? 1.0f : 0.0f;
    // Clamped at the target so a long frame cannot overshoot; a full fade takes a sixth of a
    // second. It must precede Place, which uses _shown for the pulse's alpha.
    _shown = target > _shown ? std::min(target, _shown + FADE_SPEED * deltaTime) : std::max(target, _shown - FADE_SPEED * deltaTime);
    if (zone) {
        _time += deltaTime;
        Place(pixel, radius);
    } else if (Engine::Image* pulse = _pulse.Get()) {
        // Place is not called without a zone, so the glove fades where it last stood and the pulse
        // has to be cleared here.
        pulse->SetColor(Rgb(0xffffff, 0));
    }
    Show(_shown);
}

void TapTutorial::Place(Engine::Vector2 pixel, float radius) {
    auto* rect = _glove->GetComponent<Engine::RectTransform>();
    const Engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    const Engine::Vector2 screen = canvas ? canvas->ScreenSize() : Engine::Vector2(1080, 1920);
    // Lean away from the nearer side edge, so the glove stays on the screen.
    const Engine::Vector2 lean = pixel.x > screen.x * 0.7f ? Engine::Vector2(-LEAN.x, LEAN.y) : LEAN;
    // The finger points up when unturned, so this angle aims it against the lean: about 33 degrees
    // for LEAN and -33 for its mirror.
    _turn = std::atan2(lean.x, -lean.y) * 180 / PI;
    // A press: toward the zone and a little smaller, then back, once a period.
    const float phase = std::fmod(_time, TAP_PERIOD) / TAP_PERIOD;
    // Half a sine wave, deepest at phase 0.25 (0.225 seconds in), then a rest for the second half
    // of the period.
    const float press = phase < 0.5f ? std::sin(phase * 2 * PI) : 0.0f;
    // LEAN has length 1, so these are true pixel distances. With radius 100 and scale 1 the tip
    // rests 106 pixels from the middle and presses in to 88.
    const Engine::Vector2 tip = pixel + lean * (radius + FINGER_GAP) - lean * (press * TAP_PUSH * scale);
    _glove->GetTransform().SetPosition({tip.x, tip.y, 0});
    const float size = 1 - TAP_SQUEEZE * press;
    for (const Piece& piece : _pieces)
        if (Engine::Image* image = piece.image.Get()) {
            image->SetRotation(_turn + piece.turn);
            // The root is never rotated, so each part is turned about the fingertip here. The
            // squeeze pulls the parts' centres toward the tip and leaves their sizes alone.
            if (auto* layout = image->GetRectTransform()) layout->SetAnchoredPosition(Turned(piece.at * size, _turn));
        }
    if (Engine::Image* pulse = _pulse.Get()) {
        // A ring spreads from the fingertip as it lands.
        const float u = std::clamp((phase - 0.25f) / 0.5f, 0.0f, 1.0f);
        const float across = 30 + 70 * u;
        if (auto* layout = pulse->GetRectTransform()) layout->SetSizeDelta({across, across});
        pulse->SetColor(Rgb(0xffffff, phase > 0.25f && phase < 0.75f ? 0.9f * (1 - u) * _shown : 0.0f));
    }
    if (Engine::Text* hint = _hint.Get()) {
        if (auto* layout = hint->GetRectTransform()) {
            const Engine::Vector2 half = layout->SizeDelta() * 0.5f * scale;
            const Engine::Vector2 below = tip + Engine::Vector2(lean.x * 90, -205) * scale;
            // Keeps the whole text on the screen: 700 units at scale 1 on 1080 pixels hold x
            // between 350 and 730. The inner max keeps the upper bound from falling below the
            // lower one on a narrow screen, which std::clamp requires.
            layout->GetTransform().SetPosition({std::clamp(below.x, half.x, std::max(half.x, screen.x - half.x)),
                                                std::max(below.y, half.y), 0});
        }
    }
}

void TapTutorial::Show(float alpha) {
    for (const Piece& piece : _pieces)
        if (Engine::Image* image = piece.image.Get()) image->SetColor(Faded(piece.color, alpha));
    if (Engine::Text* hint = _hint.Get()) hint->SetColor(Faded(Rgb(0xffffff), alpha));
}

}  // namespace Presentation

TAPEWISE_REGISTER_COMPONENT(Presentation::TapTutorial);
