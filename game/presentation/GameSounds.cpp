#include "game/presentation/GameSounds.h"

#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/enemies/EnemyContainer.h"
#include "game/enemies/IEnemy.h"
#include "game/events/EventBus.h"
#include "game/presentation/GameSoundBank.h"
#include "game/presentation/TapFeedback.h"
#include "game/ui/CoinView.h"
#include "game/ui/MoneyEmiter.h"

namespace Presentation {

namespace {

using namespace Services::Events;
using Gameplay::Level::Character::Enemies::EnemyContainer;
using Gameplay::Level::Character::Enemies::ISecondaryCharacter;
using Gameplay::Level::UI::Money::MoneyEmiter;

// Each clip's level, 0..1, in the order of GameSounds::Clip: the loop and the clicks sit under the
// moments that matter, and the sounds that meet at a finished zone (the gloves back, the zone, the
// fall) stay clear of the top together.
constexpr float PUNCH_PITCH = 0.85f;
constexpr float VOLUMES[] = {0.6f, 0.5f, 0.6f, 0.4f, 0.3f, 0.6f, 0.55f, 0.8f, 0.45f, 0.7f, 0.7f, 0.5f};

}  // namespace

// Listening from creation to destruction, as TapFeedback does: a listener taken off the bus inside
// a dispatch would make the bus skip the next one for that record.
void GameSounds::OnCreate() {
    // Silent until Start has found the clips: an event before it plays nothing.
    _clips.fill(Engine::AudioSystem::NO_CLIP);
    _playedFrame.fill(UINT64_MAX);
    AddListeners();
}

void GameSounds::OnDisable() {
    if (auto* audio = GetGameObject().GetScene().GetRuntime().FindSystem<Engine::AudioSystem>()) audio->Stop(_tape);
    _tape = {};
}

void GameSounds::OnDestroy() {
    RemoveListeners();
    if (TapFeedback* feedback = _tapFeedback.Get()) feedback->SetAnswerListener(nullptr);
    for (const auto& ref : _buttons)
        if (Engine::Button* button = ref.Get()) button->RemoveListener(*this, &GameSounds::OnClick);
    _buttons.clear();
}

void GameSounds::AddListeners() {
    if (_listening) return;
    EventBus<PlayerStartWrap>::AddListener(this, &GameSounds::OnStartWrap, false);
    EventBus<PlayerStopWrap>::AddListener(this, &GameSounds::OnStopWrap, false);
    EventBus<BossTakeDamageEvent>::AddListener(this, &GameSounds::OnBossDamage, false);
    EventBus<GameCompletedEvent>::AddListener(this, &GameSounds::OnWin, false);
    EventBus<GameLoseEvent>::AddListener(this, &GameSounds::OnLose, false);
    EventBus<PlayerDieEvent>::AddListener(this, &GameSounds::OnPunch, false);
    _listening = true;
}

void GameSounds::RemoveListeners() {
    if (!_listening) return;
    EventBus<PlayerStartWrap>::RemoveListener(this, &GameSounds::OnStartWrap);
    EventBus<PlayerStopWrap>::RemoveListener(this, &GameSounds::OnStopWrap);
    EventBus<BossTakeDamageEvent>::RemoveListener(this, &GameSounds::OnBossDamage);
    EventBus<GameCompletedEvent>::RemoveListener(this, &GameSounds::OnWin);
    EventBus<GameLoseEvent>::RemoveListener(this, &GameSounds::OnLose);
    EventBus<PlayerDieEvent>::RemoveListener(this, &GameSounds::OnPunch);
    _listening = false;
}

void GameSounds::Start() {
    Engine::Scene& scene = GetGameObject().GetScene();
    Engine::AudioSystem& audio = scene.GetRuntime().GetSystem<Engine::AudioSystem>();
    const Engine::ClipBank& bank = GameSoundBank();
    audio.SetClips(bank.Clips(), bank.Count());
    static_assert(std::size(VOLUMES) == CLIP_COUNT, "a level for every clip");
    static constexpr const char* NAMES[CLIP_COUNT] = {Sound::CLICK,      Sound::TICK,     Sound::GLOVE_OUT, Sound::GLOVE_BACK,
                                                      Sound::TAPE,       Sound::ZONE_DONE, Sound::ENEMY_FALL, Sound::BOSS_HIT,
                                                      Sound::COIN,       Sound::WIN,      Sound::LOSE,      Sound::CHEER};
    for (int i = 0; i < CLIP_COUNT; ++i) _clips[size_t(i)] = audio.FindClip(NAMES[i]);
    for (int i = 0; i < COIN_STEPS; ++i) _coinPitches[size_t(i)] = float(std::exp2(i / 12.0));

    _hits.TakeStock(scene);
    std::vector<Engine::Button*> buttons;
    std::vector<ISecondaryCharacter*> bystanders;
    std::vector<TapFeedback*> feedback;
    std::vector<MoneyEmiter*> emitters;
    std::vector<EnemyContainer*> areas;
    // Inactive objects too: the win screen and its coin emitter show only at the end.
    scene.ForEachObject([&](Engine::GameObject& object) {
        object.GetComponents(buttons);
        object.GetComponents(bystanders);
        object.GetComponents(feedback);
        object.GetComponents(emitters);
        object.GetComponents(areas);
    });
    for (Engine::Button* button : buttons) {
        button->AddListener(*this, &GameSounds::OnClick);
        _buttons.emplace_back(button);
    }
    _bystanders = !bystanders.empty();
    _areas.clear();
    for (EnemyContainer* area : areas) {
        bystanders.clear();
        area->GetGameObject().GetComponentsInChildren(bystanders, true);
        if (!bystanders.empty()) _areas.push_back({area, area->ActiveEnemies().Any()});
    }
    if (!feedback.empty()) {
        _tapFeedback = feedback.front();
        feedback.front()->SetAnswerListener(this);
    }
    if (!emitters.empty()) _emitter = emitters.front();
}

void GameSounds::LateUpdate() {
    // Finished zones, then activated areas, then defeats: one fixed order for a frame's sounds.
    const std::vector<Hit>& hits = _hits.Look();
    for (const Hit& hit : hits)
        if (hit.kind == HitKind::Finished) Play(ZONE_DONE);
    for (WatchedArea& watched : _areas) {
        const EnemyContainer* area = watched.area.Get();
        if (!area || watched.active) continue;
        // Its enemies are set when it is activated, the moment its bystanders cheer.
        watched.active = area->ActiveEnemies().Any();
        if (watched.active) Play(CHEER);
    }
    for (const Hit& hit : hits)
        if (hit.kind == HitKind::Defeated) Play(ENEMY_FALL);
    WatchCoins();
}

void GameSounds::OnTapAnswered(TapRefusal reason) {
    if (reason != TapRefusal::None && IsActiveAndEnabled()) Play(TICK);
}

void GameSounds::WatchCoins() {
    const MoneyEmiter* emitter = _emitter.Get();
    if (!emitter) return;
    const auto& coins = emitter->Coins();
    for (size_t i = 0; i < coins.size() && i < COIN_CAPACITY; ++i) {
        const Gameplay::Level::UI::Money::CoinView* coin = coins[i].Get();
        if (!coin) continue;
        // A new emission puts new coins in the list: they start hidden.
        if (_coinIds[i] != coin) {
            if (i == 0) _coinsLanded = 0;
            _coinIds[i] = coin;
            _coinStates[i] = CoinState::Hidden;
        }
        const bool active = coin->GetGameObject().ActiveInHierarchy();
        if (_coinStates[i] == CoinState::Hidden && active) _coinStates[i] = CoinState::Flying;
        // The counter hides each coin that reaches it.
        else if (_coinStates[i] == CoinState::Flying && !active) {
            _coinStates[i] = CoinState::Landed;
            Play(COIN, _coinPitches[size_t(std::min(_coinsLanded, COIN_STEPS - 1))]);
            ++_coinsLanded;
        }
    }
}

void GameSounds::OnStartWrap(const PlayerStartWrap&) {
    if (!IsActiveAndEnabled()) return;
    Play(GLOVE_OUT);
    Engine::AudioSystem& audio = GetGameObject().GetScene().GetRuntime().GetSystem<Engine::AudioSystem>();
    audio.Stop(_tape);
    _tape = audio.Play(_clips[TAPE], {.volume = VOLUMES[TAPE], .loop = true});
}

void GameSounds::OnStopWrap(const PlayerStopWrap&) {
    if (!IsActiveAndEnabled()) return;
    GetGameObject().GetScene().GetRuntime().GetSystem<Engine::AudioSystem>().Stop(_tape);
    _tape = {};
    Play(GLOVE_BACK);
}

void GameSounds::OnBossDamage(const BossTakeDamageEvent&) {
    if (IsActiveAndEnabled()) Play(BOSS_HIT);
}

void GameSounds::OnWin(const GameCompletedEvent&) {
    if (!IsActiveAndEnabled()) return;
    Play(WIN);
    if (_bystanders) Play(CHEER);
}

void GameSounds::OnLose(const GameLoseEvent&) {
    if (IsActiveAndEnabled()) Play(LOSE);
}

void GameSounds::OnPunch(const PlayerDieEvent&) {
    // The boss's hit, a little lower: the thug's punch lands on the player.
    if (IsActiveAndEnabled()) Play(BOSS_HIT, PUNCH_PITCH);
}

void GameSounds::OnClick() {
    if (IsActiveAndEnabled()) Play(CLICK);
}

void GameSounds::Play(Clip clip, float pitch) {
    // One of a kind a frame (the boss hears two hits at its last one), but every coin: each has a pitch of its own.
    const uint64_t frame = GetGameObject().GetScene().GetRuntime().FrameCount();
    if (clip != COIN && _playedFrame[size_t(clip)] == frame) return;
    _playedFrame[size_t(clip)] = frame;
    GetGameObject().GetScene().GetRuntime().GetSystem<Engine::AudioSystem>().Play(_clips[size_t(clip)],
                                                                                 {.volume = VOLUMES[clip], .pitch = pitch});
}

}  // namespace Presentation

TAPEWISE_REGISTER_COMPONENT(Presentation::GameSounds);
