/*
 * Places a string's glyphs as quads and measures the size it takes. Both jobs cut the string at
 * '\n', read it character by character, replace what the atlas lacks, and add up advances and
 * kerning in atlas pixels scaled by font size over line height. LayoutText's pen must step exactly
 * as LineAdvance does, or centred and right-aligned lines miss their place. Nothing is kept
 * between calls.
 */
#include "engine/ui/TextLayout.h"

namespace Engine {

namespace {

// The character at text[i] as the atlas sees it, and i moved past it. A UTF-8 sequence is one
// character (none of them is in the atlas); a stray continuation byte is one character too.
uint32_t NextCode(std::string_view text, size_t& i) {
    // Needs i below text.size(). It moves on by at least one byte, so the callers' loops end on
    // malformed text too.
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    // A lead byte takes the 10xxxxxx bytes after it along: C3 A9 gives one character. A byte from
    // 0x80 to 0xBF skips this and stands alone.
    if (lead >= 0xC0)
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    return 0xFFFD;
}

// The atlas's character for code: itself, or '?' when the atlas lacks it.
uint32_t Shown(const FontAtlas& font, uint32_t code) { return font.FindGlyph(code) ? code : '?'; }

// Advance of one line (no '\n' inside), atlas pixels.
float LineAdvance(const FontAtlas& font, std::string_view line) {
    float width = 0;
    uint32_t previous = 0;
    for (size_t i = 0; i < line.size();) {
        const uint32_t code = Shown(font, NextCode(line, i));
        // 0 means no character came before, so the first of a line gets no kerning.
        if (previous) width += font.Kerning(previous, code);
        width += font.GlyphOrFallback(code).advance;
        previous = code;
    }
    return width;
}

// A final '\n' opens one more, empty line: "A\n" counts 2, as do the loops over the lines below.
int LineCount(std::string_view text) {
    int lines = 1;
    for (char c : text)
        if (c == '\n') ++lines;
    return lines;
}

// Low is left or bottom, High is right or top.
enum class Side { Low, Middle, High };

Side Horizontal(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::TopLeft:
        case TextAlignment::Left:
        case TextAlignment::BottomLeft: return Side::Low;
        case TextAlignment::TopRight:
        case TextAlignment::Right:
        case TextAlignment::BottomRight: return Side::High;
        default: return Side::Middle;
    }
}

Side Vertical(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::BottomLeft:
        case TextAlignment::Bottom:
        case TextAlignment::BottomRight: return Side::Low;
        case TextAlignment::TopLeft:
        case TextAlignment::Top:
        case TextAlignment::TopRight: return Side::High;
        default: return Side::Middle;
    }
}

}  // namespace

void LayoutText(const FontAtlas& font, std::string_view text, float fontSize, TextAlignment alignment, const Rect& rect,
                std::vector<GlyphQuad>& out) {
    // Cleared before the early return, so input that cannot be laid out leaves no old quads
    // behind.
    out.clear();
    if (text.empty() || fontSize <= 0 || font.LineHeight() <= 0) return;
    const float scale = fontSize / font.LineHeight();
    const float blockHeight = fontSize * static_cast<float>(LineCount(text));
    // Two lines of 50 in a rect from 0 to 200 make a block of 100, so top is 150 when centred, 200
    // at the top and 100 at the bottom.
    float top = rect.Center().y + blockHeight * 0.5f;
    if (Vertical(alignment) == Side::High) top = rect.max.y;
    if (Vertical(alignment) == Side::Low) top = rect.min.y + blockHeight;
    const Side horizontal = Horizontal(alignment);
    const float inverseWidth = 1.0f / static_cast<float>(font.Width());
    const float inverseHeight = 1.0f / static_cast<float>(font.Height());

    size_t lineStart = 0;
    // The <= lets an empty last line through after a final '\n'; after the last line lineStart is
    // size + 1, which ends the loop.
    for (int line = 0; lineStart <= text.size(); ++line) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        const std::string_view lineText = text.substr(lineStart, lineEnd - lineStart);
        const float width = LineAdvance(font, lineText) * scale;
        float penX = rect.Center().x - width * 0.5f;
        if (horizontal == Side::Low) penX = rect.min.x;
        if (horizontal == Side::High) penX = rect.max.x - width;
        // With top 150, font size 50, scale 2 and ascent 20, the second line's baseline is 150 -
        // 50 - 40 = 60.
        const float baseline = top - fontSize * static_cast<float>(line) - font.Ascent() * scale;

        uint32_t previous = 0;
        for (size_t i = 0; i < lineText.size();) {
            const uint32_t code = Shown(font, NextCode(lineText, i));
            if (previous) penX += font.Kerning(previous, code) * scale;
            const FontAtlas::Glyph& glyph = font.GlyphOrFallback(code);
            // A glyph without a box gives no quad but still moves the pen, so out may hold fewer
            // quads than the text has characters.
            if (glyph.width > 0 && glyph.height > 0) {
                GlyphQuad quad;
                quad.rect.min = {penX + glyph.x0 * scale, baseline + glyph.y0 * scale};
                quad.rect.max = {penX + glyph.x1 * scale, baseline + glyph.y1 * scale};
                // Atlas rows count downwards while the screen's y goes up, so the bottom corner
                // takes the larger v: row 10, height 20 in an atlas 100 high gives 0.3 at the
                // bottom and 0.1 at the top.
                quad.uv0 = {glyph.atlasX * inverseWidth, (glyph.atlasY + glyph.height) * inverseHeight};
                quad.uv1 = {(glyph.atlasX + glyph.width) * inverseWidth, glyph.atlasY * inverseHeight};
                out.push_back(quad);
            }
            penX += glyph.advance * scale;
            previous = code;
        }
        lineStart = lineEnd + 1;
    }
}

Vector2 MeasureText(const FontAtlas& font, std::string_view text, float fontSize) {
    if (text.empty() || fontSize <= 0 || font.LineHeight() <= 0) return Vector2(0);
    const float scale = fontSize / font.LineHeight();
    float widest = 0;
    size_t lineStart = 0;
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        // Widths stay in atlas pixels while they are compared, and the widest is scaled once at
        // the end.
        const float width = LineAdvance(font, text.substr(lineStart, lineEnd - lineStart));
        if (width > widest) widest = width;
        lineStart = lineEnd + 1;
    }
    return {widest * scale, fontSize * static_cast<float>(LineCount(text))};
}

}  // namespace Engine
