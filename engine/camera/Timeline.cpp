/*
 * Checks a timeline's clips and applies them to scene objects as time moves on. Validate drops
 * clips that cannot play; Begin then sizes one flag per remaining clip, so flags and clips share
 * an index. Evaluate compares each clip's range with the given time and touches cameras and
 * activation targets when a flag flips, while transforms are sampled on each call until their last
 * key is passed. End reads the flags to give boosts back, so the clip lists must not change
 * between Begin and End.
 */
#include "engine/camera/Timeline.h"

#include <algorithm>
#include <cstdio>

#include "engine/camera/VirtualCamera.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
// %g keeps six significant digits and drops trailing zeros, so 2.50 reads "2.5 s"; 32 bytes hold
// the longest text a float gives.
std::string Seconds(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", double(value));
    return text;
}

void Problem(std::string_view where, std::string_view clip, size_t index, std::string_view what) {
    Log::Error(std::string(where) + ": " + std::string(clip) + " clip " + std::to_string(index) + ": " + std::string(what));
}

// "" when start..end is a playable range, else what is wrong with it.
std::string RangeProblem(float start, float end) {
    // Both tests are negated so that NaN, which fails any >=, is refused too. An end equal to its
    // start passes, but such a clip never runs, since playback tests start <= time < end.
    if (!(start >= 0)) return "starts at " + Seconds(start) + ", before the timeline starts";
    if (!(end >= start)) return "ends at " + Seconds(end) + ", before it starts at " + Seconds(start);
    return {};
}

// Compacts the list in place and keeps its order: with clip 1 of three bad, clip 2 moves to slot 1
// and resize leaves two. Messages carry i, the index before compaction, so they match the list as
// it was given.
template <class Clip, class Check>
void DropBad(std::vector<Clip>& clips, std::string_view where, std::string_view kind, Check check) {
    size_t kept = 0;
    for (size_t i = 0; i < clips.size(); ++i) {
        const std::string problem = check(clips[i]);
        if (!problem.empty()) {
            Problem(where, kind, i, problem);
            continue;
        }
        // Avoids moving a clip onto itself, which could empty its key list.
        if (kept != i) clips[kept] = std::move(clips[i]);
        ++kept;
    }
    clips.resize(kept);
}

// A cubic with zero slope at 0 and 1, so motion eases at each key: 0.25 gives 0.0625 * 2.5 =
// 0.15625, and 0.5 stays 0.5.
float Ease(float u) { return u * u * (3.0f - 2.0f * u); }
}  // namespace

void CameraClip::Describe(TypeBuilder<CameraClip>& type) {
    type.Field("camera", &CameraClip::camera).Field("start", &CameraClip::start).Field("end", &CameraClip::end).Field("boost", &CameraClip::boost);
}

void ActivationClip::Describe(TypeBuilder<ActivationClip>& type) {
    type.Field("target", &ActivationClip::target).Field("start", &ActivationClip::start).Field("end", &ActivationClip::end);
}

void TransformKey::Describe(TypeBuilder<TransformKey>& type) {
    type.Field("time", &TransformKey::time).Field("position", &TransformKey::position).Field("rotation", &TransformKey::rotation);
}

void TransformClip::Describe(TypeBuilder<TransformClip>& type) {
    type.Field("target", &TransformClip::target)
        .Field("keys", &TransformClip::keys)
        .Field("interpolation", &TransformClip::interpolation)
        .Field("animatePosition", &TransformClip::animatePosition)
        .Field("animateRotation", &TransformClip::animateRotation);
}

void Timeline::Describe(TypeBuilder<Timeline>& type) {
    type.Field("length", &Timeline::length)
        .Field("camera", &Timeline::camera)
        .Field("activation", &Timeline::activation)
        .Field("transform", &Timeline::transform);
}

// A positive length wins even over clips that end later: length 5 with a clip ending at 8 plays 5
// s. With length 0, clips ending at 4 and 6 and a last key at 7.5 give 7.5. Reading just the last
// key relies on keys being in time order, which Validate enforces.
float Timeline::Duration() const {
    if (length > 0) return length;
    float end = 0;
    for (const CameraClip& clip : camera) end = std::max(end, clip.end);
    for (const ActivationClip& clip : activation) end = std::max(end, clip.end);
    for (const TransformClip& clip : transform)
        if (!clip.keys.empty()) end = std::max(end, clip.keys.back().time);
    return end;
}

void Timeline::Append(const Timeline& other) {
    length = std::max(length, other.length);
    camera.insert(camera.end(), other.camera.begin(), other.camera.end());
    activation.insert(activation.end(), other.activation.begin(), other.activation.end());
    transform.insert(transform.end(), other.transform.begin(), other.transform.end());
}

// Edits this timeline, so a caller that wants its authored clips intact validates a copy, as
// CutscenePlayer does. Run it before Begin, which sizes its flags by the clip counts left here.
bool Timeline::Validate(std::string_view where) {
    if (!(length >= 0)) {
        Log::Error(std::string(where) + ": length: " + Seconds(length) + " is negative; the clips decide how long it plays");
        length = 0;
    }
    DropBad(camera, where, "camera", [](const CameraClip& clip) -> std::string {
        if (!clip.camera) return "names no virtual camera";
        return RangeProblem(clip.start, clip.end);
    });
    DropBad(activation, where, "activation", [](const ActivationClip& clip) -> std::string {
        if (!clip.target) return "names no object";
        return RangeProblem(clip.start, clip.end);
    });
    DropBad(transform, where, "transform", [](const TransformClip& clip) -> std::string {
        if (!clip.target) return "names no object";
        if (clip.keys.empty()) return "has no keys";
        for (size_t k = 0; k < clip.keys.size(); ++k) {
            if (!(clip.keys[k].time >= 0)) return "key " + std::to_string(k) + " is at " + Seconds(clip.keys[k].time) + ", before the timeline starts";
            // Equal times are allowed and make a jump: with keys at 1, 2, 2 and 3, motion heads
            // for the first key at 2 and continues from the second once time reaches 2.
            if (k > 0 && !(clip.keys[k].time >= clip.keys[k - 1].time))
                return "key " + std::to_string(k) + " (" + Seconds(clip.keys[k].time) + ") comes before key " + std::to_string(k - 1) +
                       " (" + Seconds(clip.keys[k - 1].time) + ")";
        }
        return {};
    });
    // A length without clips is still playable: it passes time and then ends.
    if (Empty() && length <= 0) {
        Log::Error(std::string(where) + ": the timeline is empty: no clips and no length");
        return false;
    }
    return true;
}

void SampleTransformClip(const TransformClip& clip, float time, Vector3& position, Quaternion& rotation) {
    const std::vector<TransformKey>& keys = clip.keys;
    if (time <= keys.front().time || keys.size() == 1) {
        position = keys.front().position;
        rotation = keys.front().rotation;
        return;
    }
    if (time >= keys.back().time) {
        position = keys.back().position;
        rotation = keys.back().rotation;
        return;
    }
    // The first key after time; the clip has at least two keys here.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const TransformKey& key) { return t < key.time; });
    // Time lies strictly between the first and last key here, so next is neither begin() nor end()
    // and both neighbours exist. Keys at 0, 2 and 6 with time 3 give a at 2, b at 6 and u = 0.25.
    const TransformKey& b = *next;
    const TransformKey& a = *(next - 1);
    const float span = b.time - a.time;
    float u = span > 0 ? (time - a.time) / span : 1.0f;
    if (clip.interpolation == TimelineInterpolation::Smooth) u = Ease(u);
    position = a.position + (b.position - a.position) * u;
    rotation = Math::Slerp(a.rotation, b.rotation, u);
}

void TimelinePlayback::Begin(const Timeline& timeline) {
    // Gives back the boosts of the previous timeline while its clips can still be read through
    // _timeline.
    End();
    _timeline = &timeline;
    _cameraHeld.assign(timeline.camera.size(), 0);
    _transformHeld.assign(timeline.transform.size(), 0);
    // Every target is set from the start, so an object shown only later in the cut scene is
    // hidden until then whatever state the scene left it in.
    _activationInside.assign(timeline.activation.size(), 0);
    // Fills every flag before any object is touched, because the next loop asks whether any clip
    // of the same target runs. The test is Evaluate's range test at time 0, so Evaluate(0) below
    // finds no activation change left to make.
    for (size_t i = 0; i < timeline.activation.size(); ++i) {
        const ActivationClip& clip = timeline.activation[i];
        _activationInside[i] = clip.start <= 0 && 0 < clip.end;
    }
    for (size_t i = 0; i < timeline.activation.size(); ++i) {
        GameObject* target = timeline.activation[i].target.Get();
        if (!target) continue;
        bool active = false;
        for (size_t j = 0; j < timeline.activation.size(); ++j)
            if (_activationInside[j] && timeline.activation[j].target.Get() == target) active = true;
        target->SetActive(active);
    }
    Evaluate(0);
}

// Acts on a change of state alone, because boosts add up: repeating the call each frame must not
// add again. A clip from 2 to 5 seen at 1.9, 2.1, 4 and 5 adds its boost at 2.1 and subtracts it
// at 5. The amount is read from the clip both times, so it must not change while held.
void TimelinePlayback::SetCameraHeld(size_t clip, bool held) {
    if (bool(_cameraHeld[clip]) == held) return;
    _cameraHeld[clip] = held;
    const CameraClip& camera = _timeline->camera[clip];
    if (VirtualCamera* target = camera.camera.Get()) target->AddPriorityBoost(held ? camera.boost : -camera.boost);
}

// Ranges include their start and exclude their end, so at time 2 a camera clip 0..2 lets go as a
// clip 2..4 takes hold. A clip that lies wholly between two calls never runs.
void TimelinePlayback::Evaluate(float time) {
    if (!_timeline) return;
    const Timeline& timeline = *_timeline;
    for (size_t i = 0; i < timeline.camera.size(); ++i) {
        const CameraClip& clip = timeline.camera[i];
        SetCameraHeld(i, clip.start <= time && time < clip.end);
    }

    for (size_t i = 0; i < timeline.activation.size(); ++i) {
        const ActivationClip& clip = timeline.activation[i];
        const bool inside = clip.start <= time && time < clip.end;
        // Without a flip the object is left alone, so a state that other code gave it in mid-clip
        // stays.
        if (bool(_activationInside[i]) == inside) continue;
        _activationInside[i] = inside;
        GameObject* target = clip.target.Get();
        if (!target) continue;
        bool active = inside;
        // When a clip ends, another may still hold the object: with clips 0..3 and 2..5 of one
        // target, the end at 3 leaves it active.
        for (size_t j = 0; j < timeline.activation.size() && !active; ++j)
            if (_activationInside[j] && timeline.activation[j].target.Get() == target) active = true;
        target->SetActive(active);
    }

    for (size_t i = 0; i < timeline.transform.size(); ++i) {
        const TransformClip& clip = timeline.transform[i];
        Transform* target = clip.target.Get();
        // Before its first key a clip leaves the object where it is. When clips share a target,
        // the later one in the list is applied last and wins.
        if (!target || clip.keys.empty() || time < clip.keys.front().time) continue;
        // Past the last key the clip lets go once it has put the object there.
        const bool past = time > clip.keys.back().time;
        if (past && _transformHeld[i]) continue;
        // With a last key at 4, calls at 3.9 and 4.1 both place the object and a call at 4.3 skips
        // it, which frees the object for another clip or other code.
        _transformHeld[i] = past;
        Vector3 position;
        Quaternion rotation;
        SampleTransformClip(clip, time, position, rotation);
        if (clip.animatePosition) target->SetPosition(position);
        if (clip.animateRotation) target->SetRotation(rotation);
    }
}

void TimelinePlayback::End() {
    if (!_timeline) return;
    // SetCameraHeld reads the clips through _timeline, so the pointer is cleared after this loop.
    // Objects keep the active state and pose they had.
    for (size_t i = 0; i < _cameraHeld.size(); ++i) SetCameraHeld(i, false);
    _timeline = nullptr;
}

}  // namespace Engine

// ParseTimeline compares against these same two spellings by hand, so a new value has to be added
// there as well.
TAPEWISE_REGISTER_ENUM(Engine::TimelineInterpolation,
                       {{"Linear", Engine::TimelineInterpolation::Linear}, {"Smooth", Engine::TimelineInterpolation::Smooth}});
