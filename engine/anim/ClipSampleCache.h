#pragma once
// ClipSampleCache: the poses clips wrote at the normalised times they were sampled at, kept so
// a time that comes round again costs a copy instead of the clip's trigonometry. On the fixed
// step the same times do come round: every character that enters a state steps through the same
// sequence of times, and a loop's times repeat from one play to the next. A hit is the very pose
// the clip wrote at that time (clips are pure functions of their time), so nothing changes but
// the cost. Each runtime's AnimatorSystem holds one; the table is allocated on first use.

#include <cstdint>
#include <vector>

#include "engine/anim/Pose.h"

namespace Engine {

struct AnimationClip;

class ClipSampleCache {
public:
    // The clip's pose at normalised time t (0..1), sampled on a miss into the slot it replaces.
    const Pose& Sample(const AnimationClip& clip, float t);

    // Samples answered from the table and samples computed (for benchmarks and tests).
    uint64_t Hits() const { return _hits; }
    uint64_t Misses() const { return _misses; }

private:
    struct Key {
        const AnimationClip* clip = nullptr;
        uint32_t time = 0;  // the bits of t
    };

    std::vector<Key> _keys;
    std::vector<Pose> _poses;
    uint64_t _hits = 0;
    uint64_t _misses = 0;
};

}  // namespace Engine
