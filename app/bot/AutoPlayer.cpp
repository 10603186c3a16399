#include "app/bot/AutoPlayer.h"

#include <algorithm>
#include <cstdio>

#include "app/common/SceneQuery.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "game/data/GameSettings.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBoss.h"
#include "game/enemies/EnemyContainer.h"
#include "game/enemies/WrappingZone.h"
#include "game/events/EventBus.h"
#include "game/events/Events.h"
#include "game/player/PlayerAttackState.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMoveToNextPointState.h"

namespace App {

using Gameplay::Level::Character::Player::PlayerController;
using Gameplay::Level::FSM::PlayerState::PlayerAttackState;
using Gameplay::Level::WrappingItem::WrappingZone;
using Services::Events::EventBus;

namespace {

// The outcome buttons as the game's screens name them.
constexpr const char* CONTINUE_BUTTON = "ContinueButton";
constexpr const char* RESTART_BUTTON = "RestartButton";
// A button tap that did not take (the button was still coming in) is tried again this much later.
constexpr int BUTTON_RETRY_FRAMES = 30;

// The first active, interactable button of that name in the active scene.
Engine::Button* FindButton(Engine::Runtime& runtime, const char* name) {
    Engine::Button* found = nullptr;
    runtime.Scenes().ActiveScene().ForEachObject([&](Engine::GameObject& object) {
        if (found || !object.ActiveInHierarchy() || object.Name() != name) return;
        Engine::Button* button = object.GetComponent<Engine::Button>();
        if (button && button->Enabled() && button->Interactable()) found = button;
    });
    return found;
}

}  // namespace

bool ParseBotStyle(const std::string& text, BotStyle& style) {
    if (text == "quick") style = BotStyle::Quick;
    else if (text == "idle") style = BotStyle::Idle;
    else return false;
    return true;
}

const char* BotStyleName(BotStyle style) { return style == BotStyle::Quick ? "quick" : "idle"; }

const char* LevelOutcomeName(LevelOutcome outcome) {
    switch (outcome) {
        case LevelOutcome::Won: return "won";
        case LevelOutcome::Lost: return "lost";
        case LevelOutcome::Playing: break;
    }
    return "playing";
}

AutoPlayer::AutoPlayer(Engine::Runtime& runtime, AutoPlayerSettings settings)
    : _runtime(runtime), _settings(settings) {
    if (_settings.holdFrames < 1) _settings.holdFrames = 1;
    if (_settings.reactionFrames < 0) _settings.reactionFrames = 0;
    _waitFrames = _settings.reactionFrames;
    // The bot only records what it hears; its listeners come after the game's in each dispatch
    // that matters (the level's own listeners are added while its scene loads, after these), and
    // they change nothing the game reads.
    EventBus<Services::Events::GameCompletedEvent>::AddListener(this, &AutoPlayer::OnCompleted, false);
    EventBus<Services::Events::GameLoseEvent>::AddListener(this, &AutoPlayer::OnLose, false);
    EventBus<Services::Events::PlayerStartWrap>::AddListener(this, &AutoPlayer::OnStartWrap, false);
}

AutoPlayer::~AutoPlayer() {
    EventBus<Services::Events::GameCompletedEvent>::RemoveListener(this, &AutoPlayer::OnCompleted);
    EventBus<Services::Events::GameLoseEvent>::RemoveListener(this, &AutoPlayer::OnLose);
    EventBus<Services::Events::PlayerStartWrap>::RemoveListener(this, &AutoPlayer::OnStartWrap);
}

const LevelRun* AutoPlayer::Current() const { return _inLevel ? &_runs.back() : nullptr; }

void AutoPlayer::OnCompleted(const Services::Events::GameCompletedEvent&) { SetOutcome(LevelOutcome::Won); }

void AutoPlayer::OnLose(const Services::Events::GameLoseEvent&) { SetOutcome(LevelOutcome::Lost); }

void AutoPlayer::OnStartWrap(const Services::Events::PlayerStartWrap&) {
    if (!_inLevel || _runs.back().outcome != LevelOutcome::Playing) return;
    const double now = _runtime.Time() - _sceneTime;
    _wrapStart = now;
    if (!_awaitingFirstWrap) return;
    _awaitingFirstWrap = false;
    LevelRun& run = _runs.back();
    run.tapDelay = std::max(run.tapDelay, now - _stopTime);
}

void AutoPlayer::Observe(LevelRun& run) {
    const PlayerController* player = _player.Get();
    if (!player) return;
    const double now = _runtime.Time() - _sceneTime;
    const auto* state = player->CurrentState();
    const auto* attack = dynamic_cast<const PlayerAttackState*>(state);
    // Each observation stands for the frame that just ran. A walk held by a cut scene is not
    // walking: the player stands and there is something to watch.
    const Engine::Vector3 at = player->GetTransform().Position();
    if (dynamic_cast<const Gameplay::Level::FSM::PlayerState::PlayerMoveToNextPointState*>(state) && at != _playerAt)
        run.walkSeconds += _runtime.DeltaTime();
    _playerAt = at;
    if (_wrapStart >= 0 && !(attack && attack->IsAttack())) {
        run.handsCycle = std::max(run.handsCycle, now - _wrapStart);
        _wrapStart = -1;
    }
    const void* area = player->Scanner() ? player->Scanner()->CurrentEnemyContainer() : nullptr;
    if (attack && area && area != _stopArea) {
        _stopArea = area;
        _stopTime = now;
        _awaitingFirstWrap = true;
    }
}

void AutoPlayer::SetOutcome(LevelOutcome outcome) {
    if (!_inLevel || _runs.back().outcome != LevelOutcome::Playing) return;
    LevelRun& run = _runs.back();
    run.outcome = outcome;
    run.frames = _runtime.FrameCount() - run.startFrame;
    run.seconds = _runtime.Time() - _sceneTime;
    _waitFrames = _settings.reactionFrames;
}

void AutoPlayer::TrackScene() {
    if (_player.Get()) return;
    // The level's scene is gone (or there never was one): its row keeps what it had.
    _inLevel = false;
    PlayerController* player = _runtime.Scenes().ActiveScene().FindFirst<PlayerController>();
    if (!player) return;
    _player = player;
    _inLevel = true;
    _sceneTime = _runtime.Time();
    LevelRun run;
    run.level = _runtime.Scenes().ActiveScene().Name();
    run.startFrame = _runtime.FrameCount();
    _runtime.Scenes().ActiveScene().ForEachObject([&run](Engine::GameObject& object) {
        if (object.GetComponent<Gameplay::Level::Character::Enemies::Enemy>()) ++run.enemies;
        if (object.GetComponent<Gameplay::Level::Character::Enemies::EnemyBoss>()) ++run.bosses;
    });
    _runs.push_back(run);
    _waitFrames = _settings.reactionFrames;
    _stopArea = nullptr;
    _playerAt = player->GetTransform().Position();
    _awaitingFirstWrap = false;
    _wrapStart = -1;
}

bool AutoPlayer::OnScreen(const Engine::Vector2& pixel) const {
    const Engine::Vector2 size = _runtime.GetSystem<Engine::ScreenSystem>().Size();
    return pixel.x >= 0 && pixel.y >= 0 && pixel.x < size.x && pixel.y < size.y;
}

bool AutoPlayer::PickZonePoint(Engine::Vector2& pixel) {
    PlayerController* player = _player.Get();
    if (!player) return false;
    // Only in the attack state, and only while its hands are in: a tap while they are out is lost.
    const auto* attack = dynamic_cast<const PlayerAttackState*>(player->CurrentState());
    if (!attack || attack->IsAttack()) return false;
    const auto* scanner = player->Scanner();
    Gameplay::Level::Character::Enemies::EnemyContainer* area = scanner ? scanner->CurrentEnemyContainer() : nullptr;
    const auto* settingsHolder = Services::Data::GameSettings::GameSettings::Instance();
    Engine::Camera* camera = Engine::Camera::Main();
    if (!area || !settingsHolder || !settingsHolder->GameProcessConfig() || !camera) return false;
    const auto& attackSettings = settingsHolder->GameProcessConfig()->PlayerSettings().AttackSettings();

    // An enemy whose head is finished is blind and wanders off, maybe out of reach for good, so one
    // in reach now is finished first. Then the nearest seeing enemy (it arrives first), its zone
    // closest to finished, the head on a tie (a finished head stops its chase). Only a zone a
    // tap would really reach counts: the first thing the ray through its screen point meets on the
    // wrappable layers.
    const Engine::Vector3 from = player->GetTransform().Position();
    bool found = false;
    // Lower is better, compared in order: seeing, distance, tapes left, not a head of a seeing enemy.
    struct Rank {
        int seeing;
        float distance;
        int notHead;
        int32_t left;
        bool operator<(const Rank& o) const {
            if (seeing != o.seeing) return seeing < o.seeing;
            if (distance != o.distance) return distance < o.distance;
            if (left != o.left) return left < o.left;
            return notHead < o.notHead;
        }
    } best{};
    for (Gameplay::Level::Character::Enemies::IEnemy& enemy : area->ActiveEnemies()) {
        const auto* body = dynamic_cast<const Gameplay::Level::Character::Enemies::Enemy*>(&enemy);
        if (!body) continue;
        const int seeing = body->IsCanSee() ? 1 : 0;
        const float distance = glm::length(enemy.MyTramsform().Position() - from);
        // The zones the enemy counts (a zone it does not list never brings it down).
        for (const Engine::Ref<WrappingZone>& ref : body->WrappingZones()) {
            const WrappingZone* zone = ref.Get();
            if (!zone || zone->IsWrapping() || !zone->GetGameObject().ActiveInHierarchy()) continue;
            const Rank rank{seeing, distance, seeing == 1 && zone->Type() == WrappingZone::TypeZone::HEAD ? 0 : 1,
                            zone->WrappingCount()};
            if (found && !(rank < best)) continue;
            Engine::Vector2 point;
            if (!ScreenPointOf(zone->GetGameObject(), point) || !OnScreen(point)) continue;
            Engine::RaycastHit hit;
            if (!Engine::Physics::Raycast(camera->ScreenPointToRay(point), attackSettings.AttackDistance(),
                                          attackSettings.WrappedLayer(), Engine::QueryTriggers::Collide, hit) ||
                &hit.collider->GetGameObject() != &zone->GetGameObject())
                continue;
            found = true;
            best = rank;
            pixel = point;
        }
    }
    return found;
}

bool AutoPlayer::PickButtonPoint(const LevelRun& run, Engine::Vector2& pixel) const {
    const char* name = nullptr;
    if (run.outcome == LevelOutcome::Won && _settings.continueOnWin) name = CONTINUE_BUTTON;
    if (run.outcome == LevelOutcome::Lost && _settings.restartOnLose) name = RESTART_BUTTON;
    if (!name) return false;
    Engine::Button* button = FindButton(_runtime, name);
    return button && ScreenPointOf(button->GetGameObject(), pixel) && OnScreen(pixel);
}

void AutoPlayer::Press(const Engine::Vector2& pixel) {
    _runtime.GetSystem<Engine::InputSystem>().Report(Engine::FingerEvent::Down, _settings.fingerId, pixel);
    _finger = Finger::Down;
    _fingerAt = pixel;
    _framesHeld = 0;
}

void AutoPlayer::Release() {
    _runtime.GetSystem<Engine::InputSystem>().Report(Engine::FingerEvent::Up, _settings.fingerId, _fingerAt);
    _finger = Finger::Up;
}

void AutoPlayer::BeforeFrame() {
    TrackScene();
    if (_finger == Finger::Down) {
        if (++_framesHeld >= _settings.holdFrames) Release();
        return;
    }
    if (!_inLevel) return;
    LevelRun& run = _runs.back();
    if (run.outcome == LevelOutcome::Playing) {
        run.frames = _runtime.FrameCount() - run.startFrame;
        run.seconds = _runtime.Time() - _sceneTime;
        Observe(run);
    }

    Engine::Vector2 pixel;
    bool ready = false;
    if (run.outcome != LevelOutcome::Playing) ready = PickButtonPoint(run, pixel);
    else if (_settings.style == BotStyle::Quick) ready = PickZonePoint(pixel);
    if (ready && run.outcome == LevelOutcome::Playing && run.firstChance < 0) run.firstChance = run.seconds;
    // A person sees the chance, then reacts: the finger goes down reactionFrames after it showed.
    if (!ready) {
        _waitFrames = _settings.reactionFrames;
        return;
    }
    if (_waitFrames > 0) {
        --_waitFrames;
        return;
    }
    Press(pixel);
    if (run.outcome == LevelOutcome::Playing) {
        ++run.taps;
        ++_totalTaps;
        _waitFrames = _settings.reactionFrames;
    } else {
        _waitFrames = BUTTON_RETRY_FRAMES;
    }
}

std::string FormatRunTable(const std::vector<LevelRun>& runs) {
    std::string table;
    char line[200];
    // The outcome stays the sixth column, where scripts reading the table have always found it.
    std::snprintf(line, sizeof line, "%-16s %7s %8s %8s %5s %-7s %6s %7s %6s %6s\n", "level", "enemies", "frames", "seconds",
                  "taps", "outcome", "walk%", "chance", "delay", "hands");
    table += line;
    auto seconds = [](double value) {
        char text[16];
        if (value < 0) return std::string("-");
        std::snprintf(text, sizeof text, "%.2f", value);
        return std::string(text);
    };
    for (const LevelRun& run : runs) {
        const double walkShare = run.seconds > 0 ? 100.0 * run.walkSeconds / run.seconds : 0.0;
        std::snprintf(line, sizeof line, "%-16s %7d %8llu %8.2f %5d %-7s %6.1f %7s %6s %6s\n", run.level.c_str(), run.enemies,
                      static_cast<unsigned long long>(run.frames), run.seconds, run.taps, LevelOutcomeName(run.outcome),
                      walkShare, seconds(run.firstChance).c_str(), seconds(run.tapDelay).c_str(),
                      seconds(run.handsCycle).c_str());
        table += line;
    }
    return table;
}

}  // namespace App
