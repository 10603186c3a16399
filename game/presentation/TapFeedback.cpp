/*
 * Answers a touch with a ring, adds a shaking cross when the tap was refused, and flashes the zone
 * when it was taken. OnTouch records the tap and judges it against the player's state at once, but
 * the answer waits for LateUpdate, when it is known whether a PlayerStartWrap came in the same
 * frame. That makes the result independent of which listener the bus calls first. Answer then
 * starts the animations, reports to the trace and tells the answer listener. Marks and flash run
 * on ages in seconds, where a negative age means idle.
 */
#include "game/presentation/TapFeedback.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/camera/Camera.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/player/PlayerAttackState.h"
#include "game/player/PlayerCaughtState.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerDieState.h"
#include "game/presentation/FeedbackTrace.h"
#include "game/presentation/UiPieces.h"

namespace Presentation {

namespace {

using namespace Services::Events;
using Gameplay::Level::Character::Player::PlayerController;

// The ring: canvas units across at the touch and at its end, seconds it lives, line width.
constexpr float RING_START = 70;
constexpr float RING_END = 170;
constexpr float RING_TIME = 0.22f;
constexpr float RING_STROKE = 12;
// The cross of a refused tap: seconds it lives, bar size, how far and how often it shakes.
constexpr float CROSS_TIME = 0.4f;
constexpr Engine::Vector2 CROSS_BAR{84, 18};
constexpr float CROSS_SHAKE = 14;
constexpr float CROSS_SHAKES = 3;
// Added to the bar's width and height: 84 by 18 becomes 94 by 28, a rim of 5 units on each side.
constexpr float CROSS_RIM = 10;
// The zone's flash: seconds, how much larger than the zone, alpha at the tap.
constexpr float FLASH_TIME = 0.15f;
constexpr float FLASH_GROW = 1.2f;
constexpr float FLASH_ALPHA = 0.75f;

const Engine::Color RING_TAKEN = Rgb(0xffffff, 0.95f);
const Engine::Color RING_REFUSED = Rgb(0xc9ced6, 0.95f);
const Engine::Color CROSS_COLOR = Rgb(0x5b6472);
const Engine::Color CROSS_RIM_COLOR = Rgb(0xf2f4f7, 0.9f);

// Fast at first, slow at the end: 0.5 gives 0.75.
float EaseOut(float u) { return 1 - (1 - u) * (1 - u); }

}  // namespace

// The names go into the feedback trace as the reason for a refusal.
const char* TapRefusalName(TapRefusal refusal) {
    switch (refusal) {
        case TapRefusal::None: return "none";
        case TapRefusal::Walking: return "walking";
        case TapRefusal::HandsBusy: return "hands-busy";
        case TapRefusal::NothingWrappable: return "nothing-wrappable";
        case TapRefusal::OutOfReach: return "out-of-reach";
        case TapRefusal::Finished: return "finished";
        case TapRefusal::Caught: return "caught";
        case TapRefusal::Dropped: return "dropped";
    }
    // Reached only by a value outside the listed ones. With no default case above, a compiler can
    // warn about a reason left out.
    return "none";
}

// Listening from creation to destruction, not while enabled: a listener taken off the bus inside a
// dispatch would make the bus skip the next one (the player's) for that record.
void TapFeedback::OnCreate() { AddListeners(); }

// Drops a tap still waiting, so it is not answered late when the component is enabled again.
void TapFeedback::OnDisable() { _pending.waiting = false; }

void TapFeedback::OnDestroy() { RemoveListeners(); }

void TapFeedback::AddListeners() {
    // The flag keeps a second call from adding the same listeners twice, and lets RemoveListeners
    // do nothing when none are on.
    if (_listening) return;
    EventBus<PlayerTouchInputDataEvent>::AddListener(this, &TapFeedback::OnTouch, false);
    EventBus<PlayerStartWrap>::AddListener(this, &TapFeedback::OnStartWrap, false);
    EventBus<StartCadSceneEvent>::AddListener(this, &TapFeedback::OnStartCutScene, false);
    EventBus<EndCadSceneEvent>::AddListener(this, &TapFeedback::OnEndCutScene, false);
    _listening = true;
}

void TapFeedback::RemoveListeners() {
    if (!_listening) return;
    EventBus<PlayerTouchInputDataEvent>::RemoveListener(this, &TapFeedback::OnTouch);
    EventBus<PlayerStartWrap>::RemoveListener(this, &TapFeedback::OnStartWrap);
    EventBus<StartCadSceneEvent>::RemoveListener(this, &TapFeedback::OnStartCutScene);
    EventBus<EndCadSceneEvent>::RemoveListener(this, &TapFeedback::OnEndCutScene);
    _listening = false;
}

void TapFeedback::Start() {
    Engine::Scene& scene = GetGameObject().GetScene();
    _player = scene.FindFirst<PlayerController>();
    for (int i = 0; i < MARK_COUNT; ++i) {
        Mark& mark = _marks[size_t(i)];
        // The root has no size and no visible colour. ShowMark moves it, and the ring and bars,
        // anchored to its middle, go with it.
        Engine::Image& root = AddImagePiece(GetTransform(), "TapMark" + std::to_string(i + 1), Engine::ImageShape::Circle,
                                            Rgb(0xffffff, 0), {0, 0}, {0, 0}, {0, 0});
        mark.root = &root.GetGameObject();
        Engine::Transform& at = root.GetTransform();
        mark.ring = &AddImagePiece(at, "Ring", Engine::ImageShape::Circle, Rgb(0xffffff, 0), {0.5f, 0.5f}, {0, 0},
                                   {RING_START, RING_START});
        mark.ring->SetStrokeWidth(RING_STROKE);
        // The rims first, so both bars lie over both rims and the cross reads on any ground.
        int turn = 45;
        for (Engine::Ref<Engine::Image>* edge : {&mark.edgeA, &mark.edgeB}) {
            *edge = &AddImagePiece(at, "CrossEdge", Engine::ImageShape::RoundedRectangle, Rgb(0, 0), {0.5f, 0.5f}, {0, 0},
                                   CROSS_BAR + CROSS_RIM);
            (*edge)->SetCornerRadius((CROSS_BAR.y + CROSS_RIM) * 0.5f);
            (*edge)->SetRotation(float(turn));
            // The angles run 45, -45, and after two flips 45 again, so each bar below gets the
            // angle of its own rim.
            turn = -turn;
        }
        for (Engine::Ref<Engine::Image>* bar : {&mark.barA, &mark.barB}) {
            *bar = &AddImagePiece(at, "Cross", Engine::ImageShape::RoundedRectangle, Rgb(0, 0), {0.5f, 0.5f}, {0, 0}, CROSS_BAR);
            (*bar)->SetCornerRadius(CROSS_BAR.y * 0.5f);
            (*bar)->SetRotation(float(turn));
            turn = -turn;
        }
    }
    // The flash is drawn in the world, so it lives beside the level's objects, not in the canvas.
    Engine::GameObject& flash = scene.CreateGameObject("TapFlash");
    auto& renderer = flash.AddComponent<Engine::MeshRenderer>();
    Engine::Mesh sphere;
    sphere.shape = Engine::MeshShape::Sphere;
    // One unit across, so the local scale set in AnimateFlash is the flash's size directly.
    sphere.radius = 0.5f;
    renderer.SetMesh(sphere);
    // Invisible until a taken tap gives it an alpha.
    renderer.SetColor(Rgb(0xffffff, 0));
    renderer.SetCastShadows(false);
    _flash = &renderer;
}

void TapFeedback::OnTouch(const PlayerTouchInputDataEvent& evt) {
    // The bus still calls this while the component is disabled, so the state is checked here. Only
    // the start of a touch counts as a tap.
    if (!IsActiveAndEnabled() || evt.Data.State() != Services::Input::EInputState::Start) return;
    // A tap on a button is the button's: it answers with its own press.
    if (PressesButton(*this, evt.Data.StartPoint())) return;
    // A fresh record clears the last tap's reason and probe. One tap is held at a time, so a later
    // touch before LateUpdate replaces an earlier one.
    _pending = PendingTap{};
    _pending.waiting = true;
    _pending.pixel = {evt.Data.StartPoint().x, evt.Data.StartPoint().y};
    _pending.frame = GetGameObject().GetScene().GetRuntime().FrameCount();
    _pending.inCutScene = _inCutScene;
    // A tap in a cut scene is not judged, since Answer gives it a mark but no verdict.
    if (!_inCutScene) Judge(_pending);
}

// The frame number is all that is kept; Answer compares it with the tap's frame.
void TapFeedback::OnStartWrap(const PlayerStartWrap&) { _wrapFrame = GetGameObject().GetScene().GetRuntime().FrameCount(); }

void TapFeedback::OnStartCutScene(const StartCadSceneEvent&) { _inCutScene = true; }

void TapFeedback::OnEndCutScene(const EndCadSceneEvent&) { _inCutScene = false; }

// Fills in why the tap would be refused, and what the ray met. The reason is provisional: Answer
// ignores it if a wrap did start in the tap's frame.
void TapFeedback::Judge(PendingTap& tap) const {
    using namespace Gameplay::Level::FSM::PlayerState;
    const PlayerController* player = _player.Get();
    const BasePlayerState* state = player ? player->CurrentState() : nullptr;
    // A cast of null gives null, so a missing player or state ends in the branch below as Walking.
    // Past that branch the player is known to exist.
    const auto* attack = dynamic_cast<const PlayerAttackState*>(state);
    if (!attack) {
        const bool caught = dynamic_cast<const PlayerCaughtState*>(state) || dynamic_cast<const PlayerDieState*>(state);
        tap.reason = caught ? TapRefusal::Caught : TapRefusal::Walking;
        return;
    }
    // The ray is cast even with the hands out: when this listener runs after the player's, the tap
    // it took has already set them going, and the flash still needs the zone.
    if (const Engine::Camera* camera = Engine::Camera::Main())
        tap.probe = ProbeTap(*camera, tap.pixel, player->Settings().AttackSettings());
    // Busy hands outrank whatever the ray met, but the probe stays in the record for the flash.
    if (attack->IsAttack()) {
        tap.reason = TapRefusal::HandsBusy;
        return;
    }
    switch (tap.probe.hit) {
        case TapHit::Target: tap.reason = TapRefusal::None; break;
        case TapHit::Finished: tap.reason = TapRefusal::Finished; break;
        case TapHit::OutOfReach: tap.reason = TapRefusal::OutOfReach; break;
        case TapHit::Blocked:
        case TapHit::Nothing: tap.reason = TapRefusal::NothingWrappable; break;
    }
}

void TapFeedback::LateUpdate() {
    if (_pending.waiting) {
        // Cleared before answering, so one tap gets one answer.
        _pending.waiting = false;
        Answer(_pending);
    }
    const float deltaTime = GetGameObject().GetScene().GetRuntime().DeltaTime();
    AnimateMarks(deltaTime);
    AnimateFlash(deltaTime);
}

void TapFeedback::Answer(const PendingTap& tap) {
    // A tap of frame 120 is taken if the last wrap also started in frame 120; if that wrap was in
    // frame 90, the tap is refused.
    const bool taken = _wrapFrame == tap.frame;
    // A cut-scene tap is neither taken nor refused unless a wrap started. It adds to the tap count
    // but not to the refused count.
    const bool refused = !taken && !tap.inCutScene;
    ++_taps;
    if (refused) ++_refused;
    ShowMark(tap.pixel, refused);
    // The test spares formatting the text when nothing is traced.
    if (FeedbackTrace::IsOn()) {
        char point[48];
        std::snprintf(point, sizeof point, "(%.0f, %.0f)", tap.pixel.x, tap.pixel.y);
        FeedbackTrace::Report("mark", nullptr, point);
    }
    if (tap.inCutScene) return;
    if (taken) {
        // A wrap can start although the probe found no target. Then there is no zone, the age goes
        // to -1 and nothing flashes, but the tap is still reported as accepted.
        _flashZone = tap.probe.hit == TapHit::Target ? tap.probe.collider : Engine::Ref<Engine::Collider>();
        _flashAge = _flashZone ? 0.0f : -1.0f;
        const Engine::Collider* zone = _flashZone.Get();
        FeedbackTrace::Report("accepted", zone ? &zone->GetGameObject() : nullptr);
        if (ITapAnswerListener* listener = _answerListener.Get()) listener->OnTapAnswered(TapRefusal::None);
        return;
    }
    // The judgement found nothing against the tap, yet no wrap started in its frame. It becomes
    // Dropped, so a listener gets None only for a taken tap.
    const TapRefusal reason = tap.reason == TapRefusal::None ? TapRefusal::Dropped : tap.reason;
    FeedbackTrace::Report("refused", nullptr, TapRefusalName(reason));
    if (ITapAnswerListener* listener = _answerListener.Get()) listener->OnTapAnswered(reason);
}

void TapFeedback::ShowMark(Engine::Vector2 pixel, bool refused) {
    Mark& mark = _marks[size_t(_nextMark)];
    // Marks are used in turn and wrap round to the first, so quick taps can overlap; when all are
    // busy the oldest is restarted.
    _nextMark = (_nextMark + 1) % MARK_COUNT;
    Engine::GameObject* root = mark.root.Get();
    if (!root) return;
    // A UI object's world position is its pivot in screen pixels; the layout takes the move in.
    root->GetTransform().SetPosition({pixel.x, pixel.y, 0});
    mark.age = 0;
    mark.refused = refused;
}

void TapFeedback::AnimateMarks(float deltaTime) {
    for (Mark& mark : _marks) {
        if (mark.age < 0) continue;
        Engine::Image* ring = mark.ring.Get();
        Engine::Image* barA = mark.barA.Get();
        Engine::Image* barB = mark.barB.Get();
        Engine::Image* edgeA = mark.edgeA.Get();
        Engine::Image* edgeB = mark.edgeB.Get();
        if (!ring || !barA || !barB || !edgeA || !edgeB) continue;
        // The ring ends at 0.22 seconds while the mark lives for 0.4, so the clamp holds it at
        // alpha 0 for the rest.
        const float ringU = std::min(mark.age / RING_TIME, 1.0f);
        // At half its time the ring is 70 + 100 * 0.75 = 145 units across.
        const float size = RING_START + (RING_END - RING_START) * EaseOut(ringU);
        if (auto* rect = ring->GetRectTransform()) rect->SetSizeDelta({size, size});
        ring->SetColor(Faded(mark.refused ? RING_REFUSED : RING_TAKEN, 1 - ringU));
        const float crossU = std::min(mark.age / CROSS_TIME, 1.0f);
        // Full for the first 60 percent, then fading: at 0.8 of the time it is 0.2 / 0.4 = 0.5.
        // For a taken tap it stays 0, which hides the cross.
        const float crossAlpha = mark.refused ? std::clamp((1 - crossU) / 0.4f, 0.0f, 1.0f) : 0.0f;
        // Three full swings that die away: the first peak, at a twelfth of the time, is about 14 *
        // 11 / 12 = 12.8 units.
        const float shake = CROSS_SHAKE * std::sin(crossU * CROSS_SHAKES * 2 * 3.14159265f) * (1 - crossU);
        for (Engine::Image* bar : {barA, barB, edgeA, edgeB}) {
            bar->SetColor(Faded(bar == edgeA || bar == edgeB ? CROSS_RIM_COLOR : CROSS_COLOR, crossAlpha));
            if (auto* rect = bar->GetRectTransform()) rect->SetAnchoredPosition({shake, 0});
        }
        // Advanced after drawing, so a new mark is first drawn at age 0.
        mark.age += deltaTime;
        if (mark.age > std::max(RING_TIME, CROSS_TIME)) {
            mark.age = -1;
            // The last step may have fallen short of the end, so the colours are cleared here to
            // leave nothing on screen.
            ring->SetColor(Faded(RING_TAKEN, 0));
            for (Engine::Image* bar : {barA, barB, edgeA, edgeB}) bar->SetColor(Faded(CROSS_COLOR, 0));
        }
    }
}

void TapFeedback::AnimateFlash(float deltaTime) {
    Engine::MeshRenderer* flash = _flash.Get();
    if (!flash || _flashAge < 0) return;
    const Engine::Collider* zone = _flashZone.Get();
    const float u = _flashAge / FLASH_TIME;
    // A zone that has gone ends the flash at once, as running out of time does.
    if (!zone || u >= 1) {
        _flashAge = -1;
        flash->SetColor(Rgb(0xffffff, 0));
        return;
    }
    // Read anew in each step, so the flash follows a zone that moves.
    const Engine::Geometry::WorldShape shape = zone->WorldShape();
    const Engine::Geometry::Aabb bounds = Engine::Geometry::BoundsOf(shape);
    Engine::Transform& transform = flash->GetTransform();
    if (shape.kind == Engine::Geometry::ShapeKind::Box) {
        const Engine::Geometry::Obb& box = shape.box;
        transform.SetPosition(box.center);
        // The box's axes are the columns of its rotation matrix, so the flash turns with the box.
        transform.SetRotation(glm::quat_cast(glm::mat3(box.axes[0], box.axes[1], box.axes[2])));
        // Half sizes are doubled and then enlarged: a half size of 0.5 gives 1.2 for a side of 1.
        transform.SetLocalScale(box.half * (2 * FLASH_GROW));
    } else {
        // Other shapes are covered through their bounds, which lie along the world axes, so no
        // rotation is applied.
        transform.SetPosition((bounds.min + bounds.max) * 0.5f);
        transform.SetRotation(Engine::Quaternion(1, 0, 0, 0));
        transform.SetLocalScale((bounds.max - bounds.min) * FLASH_GROW);
    }
    // Fades in a straight line, from 0.75 at the tap to 0.375 at half time.
    flash->SetColor(Rgb(0xffffff, FLASH_ALPHA * (1 - u)));
    _flashAge += deltaTime;
}

}  // namespace Presentation

TAPEWISE_REGISTER_COMPONENT(Presentation::TapFeedback);
