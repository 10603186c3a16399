#pragma once
// engine_tween: tweens that move a transform's world position or fill an image, sequences of
// tweens, intervals and callbacks, and the easing curves. Everything advances in the frame's tween
// step with game time; no callback ever runs inside the call that builds a tween or a sequence.
//
//     Sequence hands = Sequence::Create();
//     hands.Append(Tween::Move(transform, target, 1.0f).OnComplete(arrived))
//          .AppendInterval(1.5f)
//          .AppendCallback(wound)
//          .Append(Tween::Move(transform, start, 1.0f).OnComplete(returned))
//          .Play();
//
// Timing: a tween or sequence made during a frame counts its time from that frame's game time
// (made before the first frame: from 0), and each step or completion runs in the first frame whose
// game time reaches it. A tween starts from its target's value in the step it starts playing (for a
// tween in a sequence: the step in which the sequence reaches it), and lands exactly on its end
// value. Tweens on the same target do not stop each other: each writes in every step, in the order
// they were made, so the one made last wins where they overlap.
//
// Lifetime: a tween or sequence whose target is destroyed is killed silently (no callback after
// that). Tweens and sequences live in pools owned by the runtime's TweenSystem; their handles are
// small values that read inactive once the tween has finished or been killed, and are valid for the
// life of the runtime.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCallback.h"

namespace Engine {

class Image;
class Sequence;
class Transform;
class TweenSystem;

class Tween {
public:
    // An empty handle (IsActive() is false).
    Tween() = default;

    // Moves the transform's world position to target over seconds (0: in the next tween step).
    // Plays by itself from the next tween step unless it is appended to a sequence first.
    static Tween Move(Transform& transform, const Vector3& target, float seconds);
    // Tweens the image's fill amount to target (0..1) over seconds; otherwise as Move.
    static Tween Fill(Image& image, float target, float seconds);

    // The curve (default out-quad).
    Tween& SetEase(Ease ease);
    // Called once, from the tween step in which the tween lands on its end value.
    Tween& OnComplete(TweenCallback callback);
    // Stops the tween where it is, without its completion callback.
    void Kill();
    // True while the tween waits to play or plays.
    bool IsActive() const;

private:
    friend class Sequence;
    friend class TweenSystem;
    Tween(TweenSystem* system, uint32_t index, uint32_t generation)
        : _system(system), _index(index), _generation(generation) {}

    TweenSystem* _system = nullptr;
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

}  // namespace Engine
