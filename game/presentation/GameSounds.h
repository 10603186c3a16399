#pragma once
// GameSounds: the game's sounds, played at the moments they answer. It listens to the bus (a wrap
// starting and ending, the boss hit, the win, the loss, the punch), to every button's clicks and to
// TapFeedback's answers, and watches from LateUpdate what the level shows (an area with bystanders
// activated, a zone finished, an enemy defeated, a reward coin reaching the counter); it changes
// nothing in the game. Sounds go
// through the engine's audio system, which plays them on the platform's output.
//
//     tap taken        glove-out, and the tape loop until the wrap ends
//     wrap ends        glove-back
//     tap refused      tick            (TapFeedback's answer)
//     zone finished    zone-done       enemy defeated   enemy-fall      boss hit   boss-hit
//     coin lands       coin, a semitone higher each coin up to an octave
//     area activated   cheer, where bystanders watch (they cheer on)
//     level won        win, and a cheer where bystanders watch (they clap)
//     level lost       lose            the punch lands  boss-hit, lower
//     any button       click

#include <array>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/events/Events.h"
#include "game/presentation/HitWatch.h"
#include "game/presentation/TapFeedback.h"

namespace Engine {
class Button;
}
namespace Gameplay::Level::Character::Enemies {
class EnemyContainer;
}
namespace Gameplay::Level::UI::Money {
class MoneyEmiter;
}

namespace Presentation {

class GameSounds : public Engine::Component, public ITapAnswerListener {
public:
    static void Describe(Engine::TypeBuilder<GameSounds>&) {}

    void OnCreate() override;
    // Stops the tape loop.
    void OnDisable() override;
    void OnDestroy() override;
    // Hands the clips to the audio system, takes stock of the zones, enemies, buttons and coins.
    void Start() override;
    void LateUpdate() override;
    void OnTapAnswered(TapRefusal reason) override;

private:
    static constexpr int COIN_STEPS = 13;  // pitches: the first coin, then up a semitone each to an octave
    static constexpr size_t COIN_CAPACITY = 100;
    enum Clip { CLICK, TICK, GLOVE_OUT, GLOVE_BACK, TAPE, ZONE_DONE, ENEMY_FALL, BOSS_HIT, COIN, WIN, LOSE, CHEER, CLIP_COUNT };
    // An area with bystanders, who cheer when it is activated.
    struct WatchedArea {
        Engine::Ref<Gameplay::Level::Character::Enemies::EnemyContainer> area;
        bool active = false;
    };

    void AddListeners();
    void RemoveListeners();
    void OnStartWrap(const Services::Events::PlayerStartWrap&);
    void OnStopWrap(const Services::Events::PlayerStopWrap&);
    void OnBossDamage(const Services::Events::BossTakeDamageEvent&);
    void OnWin(const Services::Events::GameCompletedEvent&);
    void OnLose(const Services::Events::GameLoseEvent&);
    void OnPunch(const Services::Events::PlayerDieEvent&);
    void OnClick();
    void WatchCoins();
    void Play(Clip clip, float pitch = 1);

    std::array<uint32_t, CLIP_COUNT> _clips{};
    std::array<uint64_t, CLIP_COUNT> _playedFrame{};  // the frame each clip last played in
    std::array<float, COIN_STEPS> _coinPitches{};
    Engine::SoundHandle _tape;
    HitWatch _hits;  // zones finished and enemies defeated
    std::vector<WatchedArea> _areas;
    std::vector<Engine::Ref<Engine::Button>> _buttons;
    Engine::Ref<TapFeedback> _tapFeedback;
    Engine::Ref<Gameplay::Level::UI::Money::MoneyEmiter> _emitter;
    // The emitter's coins by position: which coin it was (compared, never followed) and whether it
    // has been seen flying or has landed.
    enum class CoinState : uint8_t { Hidden, Flying, Landed };
    std::array<const void*, COIN_CAPACITY> _coinIds{};
    std::array<CoinState, COIN_CAPACITY> _coinStates{};
    int _coinsLanded = 0;
    bool _bystanders = false;  // anywhere in the level: they clap at the win
    bool _listening = false;
};

}  // namespace Presentation
