/*
 * Looks up glyphs and kerning amounts by binary search in the baked arrays, which works only while
 * they are sorted as FontAtlas::Data states.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cassert>

namespace Engine {

const FontAtlas::Glyph* FontAtlas::FindGlyph(uint32_t code) const {
    const auto found = std::lower_bound(_data.glyphs.begin(), _data.glyphs.end(), code,
                                        [](const Glyph& glyph, uint32_t c) { return glyph.code < c; });
    // The search stops at the first code not below the wanted one, so a miss shows as a different
    // code: with 65 and 67 present, 66 lands on 67 and gives nullptr.
    return found != _data.glyphs.end() && found->code == code ? &*found : nullptr;
}

const FontAtlas::Glyph& FontAtlas::GlyphOrFallback(uint32_t code) const {
    if (const Glyph* glyph = FindGlyph(code)) return *glyph;
    const Glyph* fallback = FindGlyph('?');
    assert(fallback && "FontAtlas: the atlas has no '?' to stand in for missing characters: bake ASCII 32..126");
    return *fallback;
}

float FontAtlas::Kerning(uint32_t left, uint32_t right) const {
    const auto found = std::lower_bound(_data.kerning.begin(), _data.kerning.end(), std::pair(left, right),
                                        [](const KerningPair& pair, const std::pair<uint32_t, uint32_t>& key) {
                                            // Orders by left, then right: (65, 86) comes before
                                            // (65, 87), and both before (66, 32).
                                            return pair.left < key.first || (pair.left == key.first && pair.right < key.second);
                                        });
    return found != _data.kerning.end() && found->left == left && found->right == right ? found->amount : 0.0f;
}

}  // namespace Engine
