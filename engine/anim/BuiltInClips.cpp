#include "BuiltInClips.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ClipLibrary.h"

namespace Engine {

namespace {

// Angles in degrees. Rig conventions: a limb hangs along -Y from its joint; a positive X rotation
// swings it backwards, a negative one forwards; +Z rotation tilts the left limbs (on -X) inward
// and the right ones outward.
constexpr float TAU = 6.2831853f;

float Wave(float t, float cycles = 1, float phase = 0) { return std::sin(TAU * (cycles * t + phase)); }
float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
// 0 before a, 1 after b, linear between.
float Phase(float t, float a, float b) { return Clamp01((t - a) / (b - a)); }
float Smooth(float x) { return x * x * (3 - 2 * x); }
float EaseOut(float x) { return 1 - (1 - x) * (1 - x); }
float EaseIn(float x) { return x * x; }
float Mix(float a, float b, float k) { return a + (b - a) * k; }

void Idle(float t, Pose& pose) {
    const float s = Wave(t), c = Wave(t, 1, 0.25f);
    pose.Offset(Bone::Hips, {0, 0.01f * s, 0});
    pose.Rotate(Bone::Spine, {2 * s, 0, 0});
    pose.Rotate(Bone::Head, {-1.5f * s, 3 * c, 0});
    pose.Rotate(Bone::ArmL, {2 * c, 0, -4 - 1.5f * s});
    pose.Rotate(Bone::ArmR, {-2 * c, 0, 4 + 1.5f * s});
}

void Walk(float t, Pose& pose) {
    const float s = Wave(t);
    // Lowest when the legs are furthest apart, a quarter of the cycle after they pass each other.
    pose.Offset(Bone::Hips, {0, 0.02f * Wave(t, 2, 0.25f), 0});
    pose.Rotate(Bone::Hips, {0, 6 * s, 0});
    pose.Rotate(Bone::Spine, {4, -8 * s, 0});
    pose.Rotate(Bone::Head, {-2, 3 * s, 0});
    pose.Rotate(Bone::LegL, {30 * s, 0, 0});
    pose.Rotate(Bone::LegR, {-30 * s, 0, 0});
    pose.Rotate(Bone::ArmL, {-25 * s, 0, -5});
    pose.Rotate(Bone::ArmR, {25 * s, 0, 5});
}

// Winds the right arm back, then snaps it forward; the end of the clip is the moment of the hit.
void Punch(float t, Pose& pose) {
    const float windUp = Smooth(Phase(t, 0, 0.55f));
    const float snap = EaseOut(Phase(t, 0.55f, 0.7f));
    pose.Rotate(Bone::ArmR, {Mix(Mix(0, 50, windUp), -95, snap), 0, Mix(10 * windUp, 0, snap)});
    pose.Offset(Bone::HandR, {0, 0, 0.12f * snap});
    pose.Rotate(Bone::ArmL, {-40 * Smooth(Phase(t, 0, 0.3f)), 0, -10});
    pose.Rotate(Bone::Spine, {5 * windUp, Mix(-25 * windUp, 20, snap), 0});
    pose.Rotate(Bone::Hips, {0, Mix(-10 * windUp, 8, snap), 0});
    pose.Rotate(Bone::Head, {0, Mix(15 * windUp, -10, snap), 0});
    pose.Rotate(Bone::LegL, {-10 * snap, 0, 0});
    pose.Rotate(Bone::LegR, {12 * windUp, 0, 0});
}

// Topples backwards with gravity, bounces once, and lies still from 0.85 on.
void Fall(float t, Pose& pose) {
    const float p = Phase(t, 0, 0.7f);
    const float drop = EaseIn(p);
    const float bounce = 0.06f * std::sin(3.1415927f * Phase(t, 0.7f, 0.85f));
    pose.Rotate(Bone::Hips, {-90 * drop, 0, 0});
    pose.Offset(Bone::Hips, {0, -0.8f * drop + bounce, 0});
    pose.Rotate(Bone::Spine, {-8 * p, 0, 0});
    pose.Rotate(Bone::Head, {20 * Smooth(p), 0, 0});
    pose.Rotate(Bone::ArmL, {-20 * p, 0, -70 * Smooth(p)});
    pose.Rotate(Bone::ArmR, {-20 * p, 0, 70 * Smooth(p)});
    pose.Rotate(Bone::LegL, {-15 * p, 0, -5 * p});
    pose.Rotate(Bone::LegR, {-5 * p, 0, 5 * p});
}

// Arms up, waving, with a little hop.
void Cheer(float t, Pose& pose) {
    const float s = Wave(t);
    pose.Offset(Bone::Hips, {0, 0.06f * (0.5f - 0.5f * Wave(t, 1, 0.25f)), 0});
    pose.Rotate(Bone::Spine, {-5, 0, 3 * s});
    pose.Rotate(Bone::Head, {-10, 0, -4 * s});
    pose.Rotate(Bone::ArmL, {0, 0, -155 + 12 * s});
    pose.Rotate(Bone::ArmR, {0, 0, 155 - 12 * s});
    pose.Rotate(Bone::HandL, {0, 0, 20 * s});
    pose.Rotate(Bone::HandR, {0, 0, -20 * s});
}

// Arms forward, swinging together and apart; the hands meet at mid-clip.
void Clap(float t, Pose& pose) {
    const float together = 0.5f - 0.5f * Wave(t, 1, 0.25f);
    pose.Rotate(Bone::ArmL, {-75, 5 + 25 * together, 0});
    pose.Rotate(Bone::ArmR, {-75, -5 - 25 * together, 0});
    pose.Rotate(Bone::HandL, {0, 20 * together, 0});
    pose.Rotate(Bone::HandR, {0, -20 * together, 0});
    pose.Rotate(Bone::Head, {4 * together, 0, 0});
    pose.Rotate(Bone::Spine, {2 * together, 0, 0});
}

// Struggling while the tape goes on: the whole body wiggles.
void Wrapped(float t, Pose& pose) {
    const float s = Wave(t), s2 = Wave(t, 2);
    pose.Offset(Bone::Hips, {0, 0.015f * s2, 0});
    pose.Rotate(Bone::Hips, {0, 10 * s, 0});
    pose.Rotate(Bone::Spine, {6 * s2, 0, 14 * s});
    pose.Rotate(Bone::Head, {8 * s2, 0, -10 * s});
    pose.Rotate(Bone::ArmL, {20 * s, 0, -15 - 10 * s2});
    pose.Rotate(Bone::ArmR, {-20 * s, 0, 15 + 10 * s2});
    pose.Rotate(Bone::LegL, {8 * s2, 0, 0});
    pose.Rotate(Bone::LegR, {-8 * s2, 0, 0});
}

// A taped head, blind: it turns and tilts, searching.
void BoundHead(float t, Pose& pose) { pose.Rotate(Bone::Head, {10 + 6 * Wave(t, 2), 25 * Wave(t), 8 * Wave(t, 1, 0.25f)}); }

// Arms taped to the body: they hang close in and only the shoulders squirm.
void BoundHands(float t, Pose& pose) {
    const float s = Wave(t);
    pose.Rotate(Bone::ArmL, {6 * s, 0, 6 + 3 * Wave(t, 2)});
    pose.Rotate(Bone::ArmR, {-6 * s, 0, -6 - 3 * Wave(t, 2)});
    pose.Rotate(Bone::HandL, {0, 0, 10});
    pose.Rotate(Bone::HandR, {0, 0, -10});
}

// Legs taped together: closed, shuffling in small steps.
void BoundLegs(float t, Pose& pose) {
    const float s = Wave(t);
    pose.Rotate(Bone::LegL, {4 * s, 0, 4 + Wave(t, 2)});
    pose.Rotate(Bone::LegR, {4 * s, 0, -4 - Wave(t, 2)});
}

// Twisted by a hit: the body turns a quarter round and holds there, arms flailing less and less.
void Twist(float t, Pose& pose) {
    const float k = EaseOut(t);
    const float flail = 40 * Wave(t, 3) * (1 - t);
    pose.Rotate(Bone::Spine, {0, 90 * k, 0});
    pose.Rotate(Bone::Head, {0, 30 * k, 0});
    pose.Rotate(Bone::ArmL, {flail, 0, -30 * k});
    pose.Rotate(Bone::ArmR, {-flail, 0, 30 * k});
}

// The gloves float gently, out of step with each other.
void HandsIdle(float t, Pose& pose) {
    pose.Offset(Bone::HandL, {0, 0.02f * Wave(t), 0});
    pose.Offset(Bone::HandR, {0, 0.02f * Wave(t, 1, 0.5f), 0});
}

// Taping: the gloves circle each other twice, spinning, and come back to rest at the end.
void Tape(float t, Pose& pose) {
    const float angle = TAU * 2 * t;
    const float radius = 0.12f * std::sin(3.1415927f * t);
    const float reach = 0.05f * std::sin(3.1415927f * t);
    pose.Offset(Bone::HandL, {radius * std::cos(angle), radius * std::sin(angle), reach});
    pose.Offset(Bone::HandR, {-radius * std::cos(angle), -radius * std::sin(angle), reach});
    pose.Rotate(Bone::HandL, {0, 0, 720 * t});
    pose.Rotate(Bone::HandR, {0, 0, -720 * t});
}

void UiHidden(float, Pose& pose) {
    pose.SetScale(Vector3(0));
    pose.SetAlpha(0);
}

void UiShown(float, Pose& pose) {
    pose.SetScale(Vector3(1));
    pose.SetAlpha(1);
}

void FadeIn(float t, Pose& pose) {
    const float k = EaseOut(t);
    pose.SetAlpha(k);
    pose.SetScale(Vector3(0.92f + 0.08f * k));
}

void FadeOut(float t, Pose& pose) {
    pose.SetAlpha(1 - Smooth(t));
    pose.SetScale(Vector3(1 + 0.04f * t));
}

// The boss bar's end: it shakes, then shrinks away and fades out.
void UiDeath(float t, Pose& pose) {
    const float shake = t < 0.35f ? 0.08f * Wave(Phase(t, 0, 0.35f), 4) : 0;
    const float gone = 1 - EaseIn(Phase(t, 0.35f, 1));
    pose.SetScale(Vector3((1 + shake) * gone));
    pose.SetAlpha(gone);
}

void Shrink(float t, Pose& pose) { pose.SetScale(Vector3(1 - EaseIn(t))); }

}  // namespace

void RegisterBuiltInClips(ClipLibrary& library) {
    library.Register("idle", 2.0f, true, &Idle);
    library.Register("walk", 1.0f, true, &Walk);
    library.Register("punch", 0.8f, false, &Punch);
    library.Register("fall", 1.2f, false, &Fall);
    library.Register("cheer", 1.0f, true, &Cheer);
    library.Register("clap", 0.5f, true, &Clap);
    library.Register("wrapped", 0.6f, true, &Wrapped);
    library.Register("bound_head", 1.4f, true, &BoundHead);
    library.Register("bound_hands", 0.8f, true, &BoundHands);
    library.Register("bound_legs", 0.8f, true, &BoundLegs);
    library.Register("twist", 0.8f, false, &Twist);
    library.Register("hands_idle", 2.0f, true, &HandsIdle);
    library.Register("tape", 0.6f, false, &Tape);
    library.Register("ui_hidden", 1.0f, true, &UiHidden);
    library.Register("ui_shown", 1.0f, true, &UiShown);
    library.Register("fade_in", 0.35f, false, &FadeIn);
    library.Register("fade_out", 0.35f, false, &FadeOut);
    library.Register("ui_death", 0.8f, false, &UiDeath);
    library.Register("shrink", 0.5f, false, &Shrink);
}

}  // namespace Engine
