#pragma once
// Easing curves for tweens: progress 0..1 in, eased progress out (0 at 0, 1 at 1; the back curves
// overshoot in between). Out-quad is the default of every tween.

#include <cstdint>
#include <string_view>

namespace Engine {

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
};

inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// The eased value of t (clamped to 0..1).
float Evaluate(Ease ease, float t);
// "Linear", "OutQuad", ...: the names content files use.
std::string_view EaseName(Ease ease);
// The ease of that name (as EaseName writes it); false, leaving out as it was, for an unknown name.
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace Engine
