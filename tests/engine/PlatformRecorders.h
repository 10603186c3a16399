#pragma once
// Test back ends for the platform services that keep every call with the runtime's frame count,
// so a test can see what the game asked the device for and when.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/device/Analytics.h"
#include "engine/device/Haptics.h"

namespace Engine::Testing {

inline uint64_t FrameOfCall() {
    const Runtime* runtime = Runtime::Current();
    return runtime ? runtime->FrameCount() : 0;
}

struct RecordingHaptics final : IHaptics {
    struct Entry {
        HapticImpulse impulse;
        uint64_t frame;
    };
    std::vector<Entry> entries;
    void Play(HapticImpulse impulse) override { entries.push_back({impulse, FrameOfCall()}); }
    int Count(HapticImpulse impulse) const {
        int count = 0;
        for (const Entry& entry : entries) count += entry.impulse == impulse;
        return count;
    }
};

// An initialise is kept as an entry with an empty name.
struct RecordingAnalytics final : IAnalytics {
    struct Entry {
        std::string name;
        uint64_t frame;
    };
    std::vector<Entry> entries;
    void Initialize() override { entries.push_back({{}, FrameOfCall()}); }
    void RecordEvent(std::string_view name) override { entries.push_back({std::string(name), FrameOfCall()}); }
    int Count(std::string_view name) const {
        int count = 0;
        for (const Entry& entry : entries) count += entry.name == name;
        return count;
    }
};

}  // namespace Engine::Testing
