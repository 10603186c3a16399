#pragma once
// TapFeedback: every tap gets an answer in the frame it lands. Where the finger touches, a ring
// expands and fades; a tap the player's attack took flashes the zone it picked white; a tap it did
// not take turns the ring grey and shakes a small grey cross at the finger. The reason a tap was
// not taken is found by looking, never by asking the attack: the player's state when the tap
// arrived (walking, hands out) and, in the attack state, what the tap's ray meets (nothing
// wrappable, a target out of reach, a finished zone). A tap counts as taken when PlayerStartWrap
// is raised in its frame. During a cut scene a tap gets the ring only.
//
// It listens to the touch records and the wrap and cut-scene events on the bus, answers taps only
// while enabled (on the in-game screen: while a level is played) and changes nothing in the game. Each answer is
// reported to FeedbackTrace: "mark" (the screen point), then "accepted" (the zone) or "refused"
// (the reason).

#include <array>
#include <cstdint>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/events/Events.h"
#include "game/presentation/TapProbe.h"

namespace Engine {
class Image;
class MeshRenderer;
}  // namespace Engine

namespace Gameplay::Level::Character::Player {
class PlayerController;
}

namespace Presentation {

// Why a tap was not taken.
enum class TapRefusal {
    None,
    Walking,           // the player is on its way (or not started yet)
    HandsBusy,         // the hands are out on a wrap
    NothingWrappable,  // the ray meets nothing that takes tape (or a collider shields it)
    OutOfReach,        // the ray meets a target beyond the attack's reach
    Finished,          // the ray meets a zone that takes no more tape
    Caught,            // the level is lost
    Dropped,           // everything looked right and still nothing started (a player without hands)
};
// "walking", "hands-busy", "nothing-wrappable", "out-of-reach", "finished", "caught", "dropped".
const char* TapRefusalName(TapRefusal refusal);

// Told of every answer TapFeedback gives, in the frame it gives it (the game's sounds).
class ITapAnswerListener {
public:
    virtual ~ITapAnswerListener() = default;
    // reason is None for a tap the attack took; a tap during a cut scene gets no answer.
    virtual void OnTapAnswered(TapRefusal reason) = 0;
};

class TapFeedback : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TapFeedback>&) {}

    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Finds the player and makes the marks and the flash (a world object of the scene).
    void Start() override;
    // Answers the frame's tap and moves the marks and the flash on.
    void LateUpdate() override;

    // Taps answered since the level started, and how many of them were not taken.
    int Taps() const { return _taps; }
    int Refused() const { return _refused; }
    // One listener, a component held by a weak handle (absent once destroyed); nullptr: none.
    void SetAnswerListener(ITapAnswerListener* listener) { _answerListener = listener; }

private:
    static constexpr int MARK_COUNT = 4;
    struct Mark {
        Engine::Ref<Engine::GameObject> root;
        Engine::Ref<Engine::Image> ring;
        Engine::Ref<Engine::Image> edgeA;  // the cross's light rims, under its bars
        Engine::Ref<Engine::Image> edgeB;
        Engine::Ref<Engine::Image> barA;
        Engine::Ref<Engine::Image> barB;
        float age = -1;  // seconds since the tap; < 0: idle
        bool refused = false;
    };
    struct PendingTap {
        bool waiting = false;
        Engine::Vector2 pixel{0};
        uint64_t frame = 0;
        bool inCutScene = false;
        TapRefusal reason = TapRefusal::None;
        TapProbeResult probe;
    };

    void AddListeners();
    void RemoveListeners();
    void OnTouch(const Services::Events::PlayerTouchInputDataEvent& evt);
    void OnStartWrap(const Services::Events::PlayerStartWrap& evt);
    void OnStartCutScene(const Services::Events::StartCadSceneEvent& evt);
    void OnEndCutScene(const Services::Events::EndCadSceneEvent& evt);
    // What the player was doing when the tap came, and what its ray meets.
    void Judge(PendingTap& tap) const;
    void Answer(const PendingTap& tap);
    void ShowMark(Engine::Vector2 pixel, bool refused);
    void AnimateMarks(float deltaTime);
    void AnimateFlash(float deltaTime);

    Engine::Ref<Gameplay::Level::Character::Player::PlayerController> _player;
    std::array<Mark, MARK_COUNT> _marks;
    int _nextMark = 0;
    Engine::Ref<Engine::MeshRenderer> _flash;
    Engine::Ref<Engine::Collider> _flashZone;
    float _flashAge = -1;
    PendingTap _pending;
    uint64_t _wrapFrame = UINT64_MAX;
    bool _inCutScene = false;
    bool _listening = false;
    int _taps = 0;
    int _refused = 0;
    Engine::Ref<ITapAnswerListener> _answerListener;
};

}  // namespace Presentation
