#pragma once
// Timeline: what a cut scene plays, as data: clips on three kinds of track, each for a range of
// seconds from the timeline's start.
// - Camera clips: a virtual camera's priority is boosted while the clip runs, so it goes live,
//   and the boost is taken back when the clip ends (the rig then blends back).
// - Activation clips: an object is active while a clip of it runs and inactive otherwise, from
//   the timeline's start to its end (several clips of one object: active while any runs).
// - Transform clips: world position and rotation keys, linear or smooth (eased in and out at
//   every key); from the first key's time on, the object follows them and holds the last key.
// The timeline lasts its length, or, when that is 0, until the last clip or key ends.
//
// A timeline is a record: a cut-scene player holds one in its fields (references to scene
// objects), and files under content/timelines/ give the same shape with object names (see
// TimelineLibrary). TimelinePlayback applies one to the scene as time goes by.

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {

class GameObject;
class Transform;
class VirtualCamera;

// Priority added by a camera clip unless it says otherwise: above any priority a level uses.
inline constexpr int CAMERA_CLIP_BOOST = 1000;

enum class TimelineInterpolation { Linear, Smooth };

struct CameraClip {
    Ref<VirtualCamera> camera;
    float start = 0;  // seconds from the timeline's start
    float end = 0;    // seconds from the timeline's start; the boost ends here
    int boost = CAMERA_CLIP_BOOST;
    static void Describe(TypeBuilder<CameraClip>& type);
};

struct ActivationClip {
    Ref<GameObject> target;
    float start = 0;  // seconds
    float end = 0;    // seconds; inactive again from here
    static void Describe(TypeBuilder<ActivationClip>& type);
};

struct TransformKey {
    float time = 0;  // seconds from the timeline's start
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    static void Describe(TypeBuilder<TransformKey>& type);
};

struct TransformClip {
    Ref<Transform> target;
    std::vector<TransformKey> keys;  // in time order
    TimelineInterpolation interpolation = TimelineInterpolation::Linear;
    bool animatePosition = true;
    bool animateRotation = true;
    static void Describe(TypeBuilder<TransformClip>& type);
};

struct Timeline {
    float length = 0;  // seconds; 0: until the last clip or key ends
    std::vector<CameraClip> camera;
    std::vector<ActivationClip> activation;
    std::vector<TransformClip> transform;

    bool Empty() const { return camera.empty() && activation.empty() && transform.empty(); }
    // Seconds the timeline plays: its length, or the end of its last clip or key.
    float Duration() const;
    // Appends other's clips; the length becomes the longer of the two.
    void Append(const Timeline& other);
    // Drops every clip that cannot play (no target, negative times, ends before it starts, keys
    // out of order), logging one error per problem that starts with where ("<file>" or the
    // player's name). False when nothing is left to play (which is logged too).
    bool Validate(std::string_view where);

    static void Describe(TypeBuilder<Timeline>& type);
};

// Where an object, a transform or a key sits at time t in a clip: the interpolated key pair.
// keys must be non-empty and in time order.
void SampleTransformClip(const TransformClip& clip, float time, Vector3& position, Quaternion& rotation);

// Applies a timeline to the scene as its time advances. Begin, then Evaluate with rising times,
// then End; the playback keeps a reference to the timeline, which must stay unchanged meanwhile.
class TimelinePlayback {
public:
    // Sets every activation target to its state at time 0 and applies time 0.
    void Begin(const Timeline& timeline);
    // Applies the timeline at time seconds from its start.
    void Evaluate(float time);
    // Takes back every camera boost still held; nothing else changes. Safe to call twice.
    void End();
    bool Running() const { return _timeline != nullptr; }

private:
    void SetCameraHeld(size_t clip, bool held);

    const Timeline* _timeline = nullptr;
    std::vector<char> _cameraHeld;        // per camera clip: its boost is on
    std::vector<char> _activationInside;  // per activation clip: it runs
    std::vector<char> _transformHeld;     // per transform clip: its last key has been applied
};

}  // namespace Engine
