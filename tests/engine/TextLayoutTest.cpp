#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

namespace Engine {
namespace {

// A tiny font with round metrics: line height 10 (ascent 8, descent -2), 'A' and 'V' 6 wide with
// boxes from the pen to 6 x 7, kerning 'A' then 'V' by -2; '?' 5 wide; a space 3 wide.
const uint8_t FIXTURE_PIXELS[16 * 8] = {};
const FontAtlas::Glyph FIXTURE_GLYPHS[] = {
    {' ', 3, 0, 0, 0, 0, 0, 0, 0, 0},
    {'?', 5, 0, 0, 5, 7, 0, 0, 4, 8},
    {'A', 6, 0, 0, 6, 7, 4, 0, 4, 8},
    {'V', 6, 0, 0, 6, 7, 8, 0, 4, 8},
};
const FontAtlas::KerningPair FIXTURE_KERNING[] = {{'A', 'V', -2}};
const FontAtlas FIXTURE(FontAtlas::Data{16, 8, FIXTURE_PIXELS, 10, 8, -2, 8, FIXTURE_GLYPHS, FIXTURE_KERNING});

TEST(TextLayoutTest, AlignmentPlacesTheTextInItsRect) {
    // "AV" is 6 + 6 - 2 = 10 wide at font size 10 (scale 1); the rect is 100 x 50.
    const Rect rect{{0, 0}, {100, 50}};
    const struct {
        TextAlignment alignment;
        float penX;      // left edge of the 'A'
        float baseline;  // bottom of the 'A'
    } cases[] = {
        {TextAlignment::TopLeft, 0, 42},    {TextAlignment::Top, 45, 42},    {TextAlignment::TopRight, 90, 42},
        {TextAlignment::Left, 0, 22},       {TextAlignment::Center, 45, 22}, {TextAlignment::Right, 90, 22},
        {TextAlignment::BottomLeft, 0, 2},  {TextAlignment::Bottom, 45, 2},  {TextAlignment::BottomRight, 90, 2},
    };
    std::vector<GlyphQuad> quads;
    for (const auto& c : cases) {
        LayoutText(FIXTURE, "AV", 10, c.alignment, rect, quads);
        const std::string what = "alignment " + std::to_string(static_cast<int>(c.alignment));
        ASSERT_EQ(quads.size(), 2u) << what;
        EXPECT_FLOAT_EQ(quads[0].rect.min.x, c.penX) << what;
        EXPECT_FLOAT_EQ(quads[0].rect.min.y, c.baseline) << what;
        EXPECT_FLOAT_EQ(quads[1].rect.max.x, c.penX + 10) << what;
        for (const GlyphQuad& quad : quads) {
            EXPECT_TRUE(rect.Contains(quad.rect.min) && rect.Contains(quad.rect.max)) << what;
        }
    }
}

TEST(TextLayoutTest, ScalesWithTheFontSizeAndStacksLines) {
    std::vector<GlyphQuad> quads;
    // Font size 20: twice the metrics; the second line sits one line height lower.
    LayoutText(FIXTURE, "A\nA V", 20, TextAlignment::TopLeft, {{0, 0}, {200, 100}}, quads);
    ASSERT_EQ(quads.size(), 3u);  // the space has no quad
    EXPECT_EQ(quads[0].rect, (Rect{{0, 84}, {12, 98}}));
    EXPECT_EQ(quads[1].rect, (Rect{{0, 64}, {12, 78}}));
    EXPECT_FLOAT_EQ(quads[2].rect.min.x, 12 + 6);  // 'A', then the space, no kerning across it
    EXPECT_EQ(MeasureText(FIXTURE, "A\nA V", 20), Vector2(30, 40));
}

TEST(TextLayoutTest, KerningMovesAPairCloser) {
    std::vector<GlyphQuad> quads;
    LayoutText(FIXTURE, "AV", 10, TextAlignment::Left, {{0, 0}, {100, 10}}, quads);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[1].rect.min.x, 4);
    LayoutText(FIXTURE, "VA", 10, TextAlignment::Left, {{0, 0}, {100, 10}}, quads);
    EXPECT_FLOAT_EQ(quads[1].rect.min.x, 6);

    // The baked font kerns this pair too.
    const FontAtlas& font = UiFont();
    EXPECT_LT(font.Kerning('A', 'V'), 0);
    EXPECT_LT(MeasureText(font, "AV", 64).x, MeasureText(font, "A", 64).x + MeasureText(font, "V", 64).x);
}

TEST(TextLayoutTest, CharactersOutsideTheAtlasShowAsQuestionMarks) {
    std::vector<GlyphQuad> expected, quads;
    LayoutText(FIXTURE, "A?", 10, TextAlignment::Left, {{0, 0}, {100, 10}}, expected);
    // An unbaked ASCII character, a control character, a two-byte and a four-byte UTF-8 sequence.
    for (const char* text : {"AB", "A\x01", "A\xC3\xA9", "A\xF0\x9F\x98\x80"}) {
        LayoutText(FIXTURE, text, 10, TextAlignment::Left, {{0, 0}, {100, 10}}, quads);
        ASSERT_EQ(quads.size(), 2u) << text;
        EXPECT_EQ(quads[1].rect, expected[1].rect) << text;
        EXPECT_EQ(quads[1].uv0, expected[1].uv0) << text;
        EXPECT_EQ(quads[1].uv1, expected[1].uv1) << text;
    }
}

TEST(TextLayoutTest, EmptyTextClearsTheQuadsAndKeepsTheirStorage) {
    std::vector<GlyphQuad> quads;
    LayoutText(UiFont(), "LEVEL COMPLETE", 64, TextAlignment::Center, {{0, 0}, {1080, 200}}, quads);
    ASSERT_EQ(quads.size(), 13u);
    const GlyphQuad* storage = quads.data();
    LayoutText(UiFont(), "", 64, TextAlignment::Center, {{0, 0}, {1080, 200}}, quads);
    EXPECT_TRUE(quads.empty());
    LayoutText(UiFont(), "LEVEL 3", 64, TextAlignment::Center, {{0, 0}, {1080, 200}}, quads);
    EXPECT_EQ(quads.size(), 6u);
    EXPECT_EQ(quads.data(), storage);
    EXPECT_EQ(MeasureText(UiFont(), "", 64), Vector2(0));
}

TEST(TextLayoutTest, TheBakedAtlasHoldsEveryPrintableCharacter) {
    const FontAtlas& font = UiFont();
    ASSERT_GT(font.Width(), 0);
    ASSERT_GT(font.Height(), 0);
    EXPECT_GT(font.Ascent(), 0);
    EXPECT_LT(font.Descent(), 0);
    EXPECT_NEAR(font.Ascent() - font.Descent(), font.LineHeight(), 1e-3f);
    for (uint32_t code = 32; code <= 126; ++code) {
        const FontAtlas::Glyph* glyph = font.FindGlyph(code);
        ASSERT_NE(glyph, nullptr) << "character " << code;
        EXPECT_GT(glyph->advance, 0) << "character " << code;
        if (code == ' ') continue;
        ASSERT_LE(glyph->atlasX + glyph->width, font.Width()) << "character " << code;
        ASSERT_LE(glyph->atlasY + glyph->height, font.Height()) << "character " << code;
        // Some texel of the box lies inside the outline (the field is above its edge value there).
        int inside = 0;
        for (int y = glyph->atlasY; y < glyph->atlasY + glyph->height; ++y)
            for (int x = glyph->atlasX; x < glyph->atlasX + glyph->width; ++x)
                if (font.Pixels()[y * font.Width() + x] > 128) ++inside;
        EXPECT_GT(inside, 0) << "character " << code;
    }
    EXPECT_EQ(font.FindGlyph(127), nullptr);
}

}  // namespace
}  // namespace Engine
