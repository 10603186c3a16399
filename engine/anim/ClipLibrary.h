#pragma once
// Clips and the clip library. A clip is code: a function of normalised time (0 at the start, 1 at
// the end of one play) that writes a pose of the humanoid rig. Controllers name clips; the library
// finds them by name. It starts with the game's built-in clips (internal/BuiltInClips.h); more can
// be added.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Pose.h"

namespace Engine {

// Writes the pose at normalised time t (0..1). It must write the same channels at every t, and
// the same pose whenever t is the same: animators keep the poses sampled and reuse them.
using ClipFunction = void (*)(float t, Pose& pose);

struct AnimationClip {
    std::string name;
    float length = 1;      // seconds of one play at speed 1
    bool loop = false;     // what a state playing it does unless the controller says otherwise
    ClipFunction sample = nullptr;
    ChannelMask channels = 0;  // what it writes, found by sampling it when it is registered
};

class ClipLibrary {
public:
    // The process-wide library, holding the built-in clips from its first use on.
    static ClipLibrary& Instance();

    // Adds a clip; false (and an error naming it) for an empty or taken name, a length that is not
    // positive or a missing function. Clips are never removed: controllers keep pointers to them.
    bool Register(std::string name, float lengthSeconds, bool loop, ClipFunction sample);
    // The clip of that name, or nullptr.
    const AnimationClip* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<AnimationClip>>& Clips() const { return _clips; }

private:
    ClipLibrary();
    std::vector<std::unique_ptr<AnimationClip>> _clips;
};

}  // namespace Engine
