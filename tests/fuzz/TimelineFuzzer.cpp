// Fuzzes the cut-scene timeline loader. Whatever the file holds, the loader must say why it failed,
// name the file in every error, and hand on only clips that play: finite times and keys, each
// bound to an object of the scene; a timeline it hands on must then play without harm.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/camera/TimelineLibrary.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace Engine;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void CheckClips(const Timeline& timeline) {
    if (!std::isfinite(timeline.length) || timeline.length < 0) Fuzz::Fail("a length that is not a time");
    for (const CameraClip& clip : timeline.camera) {
        if (!clip.camera.IsValid()) Fuzz::Fail("a camera clip without its camera");
        if (!std::isfinite(clip.start) || !std::isfinite(clip.end)) Fuzz::Fail("a camera clip with a time past a float");
    }
    for (const ActivationClip& clip : timeline.activation) {
        if (!clip.target.IsValid()) Fuzz::Fail("an activation clip without its object");
        if (!std::isfinite(clip.start) || !std::isfinite(clip.end)) Fuzz::Fail("an activation clip with a time past a float");
    }
    for (const TransformClip& clip : timeline.transform) {
        if (!clip.target.IsValid()) Fuzz::Fail("a transform clip without its object");
        for (const TransformKey& key : clip.keys)
            if (!std::isfinite(key.time) || !Finite(key.position)) Fuzz::Fail("a key past a float");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr std::string_view FILE = "fuzz/timelines/Fuzz.json";
    // The objects the corpus's timelines name, made once: playing moves and switches them only.
    // Never destroyed: at exit the object table, made after it, would go first.
    static Runtime& runtime = *new Runtime;
    static const bool scene = [] {
        runtime.CreateGameObject("Cut Cam").AddComponent<VirtualCamera>();
        runtime.CreateGameObject("Prop");
        runtime.CreateGameObject("Boss");
        return true;
    }();
    (void)scene;

    Fuzz::CheckingLogSink log(std::string{FILE});
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Timeline timeline;
    const bool loaded = runtime.GetSystem<TimelineLibrary>().LoadText(text, FILE, timeline);
    if (!loaded && log.Errors() == 0) Fuzz::Fail("the timeline failed without an error");
    if (!loaded) return 0;
    CheckClips(timeline);
    if (!timeline.Validate(std::string{FILE})) return 0;
    TimelinePlayback playback;
    playback.Begin(timeline);
    const float duration = timeline.Duration();
    for (float t : {0.0f, duration * 0.5f, duration}) playback.Evaluate(t);
    playback.End();
    return 0;
}
