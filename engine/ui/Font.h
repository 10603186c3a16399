#pragma once
// FontAtlas: the UI font as a single-channel signed-distance-field texture of the printable ASCII
// characters (32..126) with their metrics and kerning. The atlas is baked from the font file when
// the game is built (tools/fontbake), so no font file ships with the game. A distance field keeps
// the glyph edges sharp at any text size: the shader thresholds the distance at 0.5.
//
// Metrics are in atlas pixels at the baked size (the line height): the layout scales them by
// fontSize / LineHeight(). Glyph boxes are relative to the pen on the baseline, y up.

#include <cstdint>
#include <span>

namespace Engine {

class FontAtlas {
public:
    // One character: where its box sits around the pen and where it is in the atlas.
    struct Glyph {
        uint32_t code = 0;             // the character (ASCII)
        float advance = 0;             // pen move after it, atlas pixels
        float x0 = 0, y0 = 0;          // box bottom left, relative to the pen on the baseline (y up)
        float x1 = 0, y1 = 0;          // box top right (the distance field's padding included)
        uint16_t atlasX = 0, atlasY = 0;  // box top left in the atlas, pixels (row 0 = first row of Pixels())
        uint16_t width = 0, height = 0;   // box size in the atlas, pixels
    };
    // A kerning pair: the advance of left is changed by amount (atlas pixels, negative = closer).
    struct KerningPair {
        uint32_t left = 0, right = 0;
        float amount = 0;
    };
    // Everything a baked font is made of; the arrays must outlive the atlas (static data).
    struct Data {
        int width = 0, height = 0;             // atlas size in pixels
        const uint8_t* pixels = nullptr;       // width * height distance values, row by row
        float lineHeight = 0;                  // ascent - descent, atlas pixels (the baked size)
        float ascent = 0;                      // baseline to the top of the line, atlas pixels
        float descent = 0;                     // baseline to the bottom of the line, negative
        float distanceRange = 0;               // atlas pixels of distance from value 0 to value 255
        std::span<const Glyph> glyphs;         // sorted by code
        std::span<const KerningPair> kerning;  // sorted by (left, right)
    };

    explicit FontAtlas(const Data& data) : _data(data) {}

    int Width() const { return _data.width; }
    int Height() const { return _data.height; }
    // Width() * Height() distance values, 128 on the glyph's outline, higher inside.
    const uint8_t* Pixels() const { return _data.pixels; }
    float LineHeight() const { return _data.lineHeight; }
    float Ascent() const { return _data.ascent; }
    float Descent() const { return _data.descent; }
    float DistanceRange() const { return _data.distanceRange; }

    // The glyph of a character, or nullptr when the atlas has none.
    const Glyph* FindGlyph(uint32_t code) const;
    // The glyph of a character, or of '?' when the atlas has none.
    const Glyph& GlyphOrFallback(uint32_t code) const;
    // Advance change between two characters, atlas pixels (0 for pairs without kerning).
    float Kerning(uint32_t left, uint32_t right) const;

private:
    Data _data;
};

// The game's UI font (DejaVu Sans Bold), baked at build time.
const FontAtlas& UiFont();

}  // namespace Engine
