/*
 * Keeps the clips in one list, where Register adds and Find searches by exact name. Each clip has
 * its own allocation, so pointers from Find stay valid when the list grows.
 */
#include "engine/anim/ClipLibrary.h"

#include <cstdio>

#include "BuiltInClips.h"
#include "engine/core/Log.h"

namespace Engine {

ClipLibrary& ClipLibrary::Instance() {
    static ClipLibrary library;
    return library;
}

// Passes *this because Instance is still constructing its static here and must not be entered
// again.
ClipLibrary::ClipLibrary() { RegisterBuiltInClips(*this); }

bool ClipLibrary::Register(std::string name, float lengthSeconds, bool loop, ClipFunction sample) {
    // The negated test also turns away a NaN length.
    if (name.empty() || !sample || !(lengthSeconds > 0)) {
        char length[32];
        std::snprintf(length, sizeof length, "%g", double(lengthSeconds));
        Log::Error("animation clip '" + name + "': a clip needs a name, a function and a positive length (got " +
                   length + " s)");
        return false;
    }
    if (Find(name)) {
        Log::Error("animation clip '" + name + "' is registered twice; the first one stays");
        return false;
    }
    auto clip = std::make_unique<AnimationClip>();
    clip->name = std::move(name);
    clip->length = lengthSeconds;
    clip->loop = loop;
    clip->sample = sample;
    // Runs the clip at five times and joins the channels written.
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        Pose pose;
        sample(t, pose);
        clip->channels |= pose.Written();
    }
    _clips.push_back(std::move(clip));
    return true;
}

const AnimationClip* ClipLibrary::Find(std::string_view name) const {
    for (const auto& clip : _clips)
        if (clip->name == name) return clip.get();
    return nullptr;
}

}  // namespace Engine
