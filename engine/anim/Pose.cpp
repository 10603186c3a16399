/*
 * Implements the writes to a pose's channels and the two ways of mixing one pose into another.
 * Each write also sets the channel's bit in the written mask, so the mask grows until the pose is
 * cleared. BlendToward moves this pose part of the way to another, while AddScaled layers another
 * on top, measured from the rest pose.
 */
#include "engine/anim/Pose.h"

#include <algorithm>
#include <cassert>

namespace Engine {

namespace {
// Indexed by Bone, so the order must match the enum. The nine rig bones come first because
// BoneFromName searches just that part, which keeps "root" and "alpha" from being found.
constexpr std::array<std::string_view, CHANNEL_COUNT> NAMES = {"hips",  "spine", "head",  "arm_l", "arm_r", "hand_l",
                                                               "hand_r", "leg_l", "leg_r", "root",  "alpha"};

// Used by asserts alone, hence maybe_unused for builds that compile them out.
[[maybe_unused]] bool IsBone(Bone bone) { return int(bone) < BONE_COUNT; }
}  // namespace

std::string_view BoneName(Bone bone) { return bone < Bone::Count ? NAMES[size_t(bone)] : std::string_view("?"); }

std::optional<Bone> BoneFromName(std::string_view name) {
    for (int i = 0; i < BONE_COUNT; ++i)
        if (NAMES[size_t(i)] == name) return Bone(i);
    return std::nullopt;
}

void Pose::Rotate(Bone bone, const Vector3& eulerDegrees) { SetRotation(bone, Math::Euler(eulerDegrees)); }

void Pose::SetRotation(Bone bone, const Quaternion& rotation) {
    assert(IsBone(bone) && "Pose::SetRotation: only the nine rig bones rotate; use SetScale/SetAlpha for the others");
    _bones[size_t(bone)].rotation = rotation;
    Mark(bone);
}

void Pose::Offset(Bone bone, const Vector3& offset) {
    assert(IsBone(bone) && "Pose::Offset: only the nine rig bones move; use SetScale/SetAlpha for the others");
    _bones[size_t(bone)].offset = offset;
    Mark(bone);
}

void Pose::SetScale(const Vector3& factor) {
    _scale = factor;
    Mark(Bone::Root);
}

void Pose::SetAlpha(float alpha) {
    _alpha = alpha;
    Mark(Bone::Alpha);
}

// With weight 0.25, an offset of 2 blended toward 6 becomes 3. A channel with a positive weight is
// marked even if other never wrote it, since it has then been pulled toward other's rest value.
void Pose::BlendToward(const Pose& other, const std::array<float, CHANNEL_COUNT>& weights) {
    for (int i = 0; i < BONE_COUNT; ++i) {
        const float w = weights[size_t(i)];
        if (w <= 0) continue;
        BonePose& mine = _bones[size_t(i)];
        const BonePose& theirs = other._bones[size_t(i)];
        if (w >= 1) {
            mine = theirs;
        } else {
            mine.rotation = Math::Slerp(mine.rotation, theirs.rotation, w);
            mine.offset += (theirs.offset - mine.offset) * w;
        }
        _written |= ChannelMask(1) << unsigned(i);
    }
    if (const float w = weights[size_t(Bone::Root)]; w > 0) {
        _scale += (other._scale - _scale) * std::min(w, 1.0f);
        Mark(Bone::Root);
    }
    if (const float w = weights[size_t(Bone::Alpha)]; w > 0) {
        _alpha += (other._alpha - _alpha) * std::min(w, 1.0f);
        Mark(Bone::Alpha);
    }
}

void Pose::AddScaled(const Pose& other, const std::array<float, CHANNEL_COUNT>& weights) {
    const Quaternion identity(1, 0, 0, 0);
    for (int i = 0; i < BONE_COUNT; ++i) {
        const float w = weights[size_t(i)];
        if (w <= 0) continue;
        BonePose& mine = _bones[size_t(i)];
        const BonePose& theirs = other._bones[size_t(i)];
        // The scaled rotation goes on the right, so it acts before this pose's own rotation.
        // Normalizing stops rounding errors from building up over many layers.
        mine.rotation = glm::normalize(mine.rotation * Math::Slerp(identity, theirs.rotation, w));
        mine.offset += theirs.offset * w;
        _written |= ChannelMask(1) << unsigned(i);
    }
    if (const float w = weights[size_t(Bone::Root)]; w > 0) {
        // A factor of 1 means no change, so the weight scales the distance from 1: a factor of 2
        // at weight 0.5 multiplies by 1.5.
        _scale *= Vector3(1) + (other._scale - Vector3(1)) * w;
        Mark(Bone::Root);
    }
    if (const float w = weights[size_t(Bone::Alpha)]; w > 0) {
        _alpha *= 1 + (other._alpha - 1) * w;
        Mark(Bone::Alpha);
    }
}

}  // namespace Engine
