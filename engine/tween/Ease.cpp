/*
 * Turns linear progress into eased progress with closed-form curves, and converts between an ease
 * and its text name. Evaluate keeps no state, so its result depends on the ease and t alone. The
 * names stand in two places, the EASES table that both lookups search and the enum registration at
 * the end, so a new ease needs an entry in both and a case in Evaluate.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/content/TypeRegistry.h"

namespace Engine {

namespace {
constexpr float HALF_PI = 1.5707963f;
constexpr float PI = 3.14159265f;
// The usual overshoot of the back curves (about 10%).
constexpr float BACK = 1.70158f;
// InOutBack halves its curve, which would halve the overshoot too. The factor makes up for that:
// with about 2.595 the dip reaches 0.2 before halving and 0.1 after, as in InBack.
constexpr float BACK_IN_OUT = BACK * 1.525f;

struct EaseEntry {
    Ease ease;
    std::string_view name;
};
constexpr EaseEntry EASES[] = {
    {Ease::Linear, "Linear"},       {Ease::InQuad, "InQuad"},         {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InSine, "InSine"},       {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"}, {Ease::InBack, "InBack"},         {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
};
}  // namespace

float Evaluate(Ease ease, float t) {
    // Exact ends, so rounding in the sines and polynomials cannot leave a finished curve slightly
    // off.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        // The halves meet without a jump: at t = 0.5 the second gives -1 + 3 * 0.5 = 0.5.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // Maps the second half to u in -1..0: t = 0.75 gives u = -0.5 and 0.5 * -0.125 + 1 =
            // 0.9375.
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InSine: return 1.0f - std::cos(t * HALF_PI);
        case Ease::OutSine: return std::sin(t * HALF_PI);
        case Ease::InOutSine: return -0.5f * (std::cos(PI * t) - 1.0f);
        // Below 0 until t passes BACK / (BACK + 1), about 0.63; t = 0.5 gives about -0.088.
        case Ease::InBack: return t * t * ((BACK + 1.0f) * t - BACK);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((BACK + 1.0f) * u + BACK) + 1.0f;
        }
        case Ease::InOutBack: {
            const float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * (u * u * ((BACK_IN_OUT + 1.0f) * u - BACK_IN_OUT));
            const float v = u - 2.0f;
            return 0.5f * (v * v * ((BACK_IN_OUT + 1.0f) * v + BACK_IN_OUT) + 2.0f);
        }
    }
    // Reached only by a value outside the enum, which runs as linear, matching the fallback in
    // EaseName.
    return t;
}

std::string_view EaseName(Ease ease) {
    for (const EaseEntry& entry : EASES)
        if (entry.ease == ease) return entry.name;
    return "Linear";
}

bool EaseFromName(std::string_view name, Ease& out) {
    for (const EaseEntry& entry : EASES)
        if (entry.name == name) {
            out = entry.ease;
            return true;
        }
    return false;
}

}  // namespace Engine

// A component's Ease field can be written by name in scene files.
TAPEWISE_REGISTER_ENUM(Engine::Ease, {{"Linear", Engine::Ease::Linear},
                                      {"InQuad", Engine::Ease::InQuad},
                                      {"OutQuad", Engine::Ease::OutQuad},
                                      {"InOutQuad", Engine::Ease::InOutQuad},
                                      {"InCubic", Engine::Ease::InCubic},
                                      {"OutCubic", Engine::Ease::OutCubic},
                                      {"InOutCubic", Engine::Ease::InOutCubic},
                                      {"InSine", Engine::Ease::InSine},
                                      {"OutSine", Engine::Ease::OutSine},
                                      {"InOutSine", Engine::Ease::InOutSine},
                                      {"InBack", Engine::Ease::InBack},
                                      {"OutBack", Engine::Ease::OutBack},
                                      {"InOutBack", Engine::Ease::InOutBack}});
