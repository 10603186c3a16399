#pragma once
// Sequence: tweens, intervals and callbacks played one after another on one timeline (see
// Tween.h for timing and lifetime). Build it in one go, then Play(): nothing may be appended once
// it has started playing. A sequence also plays if Play() is never called, from the tween step after
// it was made, as tweening libraries do.

#include <cstdint>

#include "engine/tween/Tween.h"

namespace Engine {

class Object;

class Sequence {
public:
    // An empty handle (IsActive() is false).
    Sequence() = default;
    // A new, empty sequence of the running engine.
    static Sequence Create();

    // The tween plays after everything appended before it; its completion callback runs when it
    // lands. The tween must be fresh: not playing yet and in no other sequence.
    Sequence& Append(Tween tween);
    // Waits seconds of game time (negative counts as 0).
    Sequence& AppendInterval(float seconds);
    // Calls callback when the timeline reaches it.
    Sequence& AppendCallback(TweenCallback callback);
    // Called once, after the last step of the sequence.
    Sequence& OnComplete(TweenCallback callback);
    // Also kills the sequence once owner is destroyed (its tweens' targets already do).
    Sequence& SetLink(const Object& owner);
    // Starts the timeline at this frame's game time. Calling it again, or after the sequence has
    // started, changes nothing.
    Sequence& Play();
    // Stops the sequence where it is, without any further callback.
    void Kill();
    // True while the sequence waits to play or plays.
    bool IsActive() const;
    // Seconds from start to end.
    float Duration() const;

private:
    friend class TweenSystem;
    Sequence(TweenSystem* system, uint32_t index, uint32_t generation)
        : _system(system), _index(index), _generation(generation) {}

    TweenSystem* _system = nullptr;
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

}  // namespace Engine
