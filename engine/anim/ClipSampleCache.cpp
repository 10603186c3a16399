#include "engine/anim/ClipSampleCache.h"

#include <cstring>

#include "engine/anim/ClipLibrary.h"

namespace Engine {

namespace {
// Direct-mapped slots. A busy level samples a few hundred distinct (clip, time) pairs in all: 60
// per second of looping clip at 60 frames a second, and the poses of clips that play once.
constexpr int SLOT_BITS = 11;
constexpr size_t SLOT_COUNT = size_t(1) << SLOT_BITS;

size_t SlotOf(const AnimationClip& clip, uint32_t time) {
    const uint64_t key = (uint64_t(reinterpret_cast<uintptr_t>(&clip)) << 29) ^ time;
    return size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - SLOT_BITS));
}
}  // namespace

const Pose& ClipSampleCache::Sample(const AnimationClip& clip, float t) {
    if (_keys.empty()) {
        _keys.resize(SLOT_COUNT);
        _poses.resize(SLOT_COUNT);
    }
    uint32_t time;
    std::memcpy(&time, &t, sizeof time);
    const size_t slot = SlotOf(clip, time);
    Key& key = _keys[slot];
    Pose& pose = _poses[slot];
    if (key.clip == &clip && key.time == time) {
        ++_hits;
        return pose;
    }
    ++_misses;
    key = {&clip, time};
    pose.Clear();
    clip.sample(t, pose);
    return pose;
}

}  // namespace Engine
