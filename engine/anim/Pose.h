#pragma once
// Pose: what one clip (or a blend of clips) does to the humanoid rig at one moment. Each bone
// channel holds a rotation and a position offset relative to the bone's rest pose; the root
// channel is the animated object's own scale (a factor on its rest scale); the alpha channel is a
// 0..1 value the UI can read (the engine has no alpha of its own yet). A pose remembers which
// channels were written, so a clip touches only what it animates.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace Engine {

// The rig's bones, found by name below the animated object. Root and Alpha are not bones: they
// are the object's own scale and the exposed alpha value.
enum class Bone : uint8_t { Hips, Spine, Head, ArmL, ArmR, HandL, HandR, LegL, LegR, Root, Alpha, Count };

inline constexpr int BONE_COUNT = 9;                 // bones of the rig (Hips .. LegR)
inline constexpr int CHANNEL_COUNT = int(Bone::Count);  // bones + Root + Alpha

// A set of channels, bit n = channel n.
using ChannelMask = uint32_t;
inline constexpr ChannelMask ChannelBit(Bone bone) { return ChannelMask(1) << unsigned(bone); }
inline constexpr ChannelMask ALL_BONES = (ChannelMask(1) << BONE_COUNT) - 1;
inline constexpr ChannelMask ALL_CHANNELS = (ChannelMask(1) << CHANNEL_COUNT) - 1;

// The transform name of a bone ("hips", "arm_l", ...); "root" and "alpha" for the two others.
std::string_view BoneName(Bone bone);
// The bone of a rig name, or nothing (only the nine bone names, not "root" or "alpha").
std::optional<Bone> BoneFromName(std::string_view name);

struct BonePose {
    Quaternion rotation{1, 0, 0, 0};  // applied after the rest rotation
    Vector3 offset{0};                // added to the rest local position, in the parent's space
};

class Pose {
public:
    // Rotates a bone by Euler angles in degrees (see Math::Euler) on top of its rest rotation.
    void Rotate(Bone bone, const Vector3& eulerDegrees);
    void SetRotation(Bone bone, const Quaternion& rotation);
    // Moves a bone from its rest local position.
    void Offset(Bone bone, const Vector3& offset);
    // The animated object's scale as a factor on its rest scale.
    void SetScale(const Vector3& factor);
    void SetAlpha(float alpha);

    const BonePose& Get(Bone bone) const { return _bones[size_t(bone)]; }
    BonePose& Edit(Bone bone) { return _bones[size_t(bone)]; }
    const Vector3& Scale() const { return _scale; }
    float Alpha() const { return _alpha; }
    ChannelMask Written() const { return _written; }
    // Back to the rest pose with nothing written.
    void Clear() { *this = Pose(); }

    // Blends channel by channel toward other: rotations by Slerp, offsets, scale and alpha
    // linearly. weights[c] (0..1) is how far channel c goes; channels with weight 0 stay.
    void BlendToward(const Pose& other, const std::array<float, CHANNEL_COUNT>& weights);
    // Adds other on top (rotations composed, offsets summed, scale and alpha multiplied), each
    // channel scaled by weights[c].
    void AddScaled(const Pose& other, const std::array<float, CHANNEL_COUNT>& weights);

private:
    void Mark(Bone bone) { _written |= ChannelBit(bone); }

    std::array<BonePose, BONE_COUNT> _bones{};
    Vector3 _scale{1};
    float _alpha = 1;
    ChannelMask _written = 0;
};

}  // namespace Engine
