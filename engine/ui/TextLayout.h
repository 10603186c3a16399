#pragma once
// Text layout: a string turned into one quad per visible character, placed in a rect by the
// text's alignment, in pixels (origin bottom left, y up). Lines break at '\n' only; text wider
// than its rect overflows it, centred the way its alignment says. Characters the atlas lacks
// (anything outside printable ASCII; a UTF-8 sequence counts as one character) show as '?'.

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

// One character's box on screen and its corners in the atlas (uv0 bottom left, uv1 top right;
// v = 0 is the atlas's first row).
struct GlyphQuad {
    Rect rect;
    Vector2 uv0{0}, uv1{0};
};

// Lays text out in rect with lines fontSize pixels high. Clears out and keeps its capacity, so a
// reused vector allocates nothing once it is large enough.
void LayoutText(const FontAtlas& font, std::string_view text, float fontSize, TextAlignment alignment, const Rect& rect,
                std::vector<GlyphQuad>& out);

// Size the text takes, pixels: the widest line's advance, and fontSize per line (0 x 0 when empty).
Vector2 MeasureText(const FontAtlas& font, std::string_view text, float fontSize);

}  // namespace Engine
