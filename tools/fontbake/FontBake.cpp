// fontbake: bakes the UI font into a C++ source at build time, so the game ships a small
// distance-field atlas and never the font file.
//
//     fontbake FONT.ttf OUT.cpp [ATLAS.png]
//
// OUT.cpp defines Engine::UiFont(): a single-channel signed distance field of ASCII 32..126,
// shelf-packed into one atlas, with the glyph metrics and the font's kerning between those
// characters, all in atlas pixels at the baked line height. ATLAS.png, when given, is the atlas
// as a grey image to look at. Exit status 1, with a message naming the file, on any failure.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

constexpr int FIRST_CODE = 32;
constexpr int LAST_CODE = 126;
constexpr int ATLAS_WIDTH = 512;
constexpr int ATLAS_HEIGHT = 256;
// The baked line height (ascent - descent) in atlas pixels: large enough for clean corners on
// the biggest titles, small enough that every glyph fits the atlas.
constexpr float LINE_HEIGHT = 36.0f;
// Pixels of distance stored around each outline; the shader's smoothing needs at least a few.
constexpr int PADDING = 4;
constexpr unsigned char ON_EDGE = 128;
constexpr float DISTANCE_SCALE = 128.0f / PADDING;  // value change per pixel of distance
// One empty pixel between glyphs, so linear filtering never reads a neighbour.
constexpr int GAP = 1;

struct BakedGlyph {
    int code = 0;
    float advance = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int atlasX = 0, atlasY = 0, width = 0, height = 0;
};

struct Kern {
    int left, right;
    float amount;
};

bool ReadFile(const std::string& path, std::vector<unsigned char>& bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned char buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0) bytes.insert(bytes.end(), buffer, buffer + count);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.9gf", static_cast<double>(value));
    std::string s = text;
    s.pop_back();
    // "3f" is not a C++ literal; "3.f" is.
    if (s.find_first_of(".e") == std::string::npos) s += '.';
    s += 'f';
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: fontbake FONT.ttf OUT.cpp [ATLAS.png]\n");
        return 1;
    }
    const std::string fontPath = argv[1];
    const std::string outPath = argv[2];

    std::vector<unsigned char> fontBytes;
    if (!ReadFile(fontPath, fontBytes) || fontBytes.empty()) {
        std::fprintf(stderr, "fontbake: cannot read the font file %s (package fonts-dejavu-core: run tools/setup.sh)\n",
                     fontPath.c_str());
        return 1;
    }
    stbtt_fontinfo font;
    const int offset = stbtt_GetFontOffsetForIndex(fontBytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font, fontBytes.data(), offset)) {
        std::fprintf(stderr, "fontbake: %s is not a TrueType font\n", fontPath.c_str());
        return 1;
    }

    const float scale = stbtt_ScaleForPixelHeight(&font, LINE_HEIGHT);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);

    std::vector<unsigned char> atlas(static_cast<size_t>(ATLAS_WIDTH) * ATLAS_HEIGHT, 0);
    std::vector<BakedGlyph> glyphs;
    int shelfX = GAP, shelfY = GAP, shelfHeight = 0;
    for (int code = FIRST_CODE; code <= LAST_CODE; ++code) {
        if (stbtt_FindGlyphIndex(&font, code) == 0) {
            std::fprintf(stderr, "fontbake: %s has no glyph for character %d\n", fontPath.c_str(), code);
            return 1;
        }
        BakedGlyph glyph;
        glyph.code = code;
        int advance = 0, leftBearing = 0;
        stbtt_GetCodepointHMetrics(&font, code, &advance, &leftBearing);
        glyph.advance = advance * scale;

        int width = 0, height = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetCodepointSDF(&font, scale, code, PADDING, ON_EDGE, DISTANCE_SCALE, &width, &height,
                                                   &xoff, &yoff);
        if (sdf) {
            if (shelfX + width + GAP > ATLAS_WIDTH) {
                shelfX = GAP;
                shelfY += shelfHeight + GAP;
                shelfHeight = 0;
            }
            if (width + 2 * GAP > ATLAS_WIDTH || shelfY + height + GAP > ATLAS_HEIGHT) {
                std::fprintf(stderr, "fontbake: the glyphs of %s do not fit a %dx%d atlas at line height %g\n",
                             fontPath.c_str(), ATLAS_WIDTH, ATLAS_HEIGHT, static_cast<double>(LINE_HEIGHT));
                stbtt_FreeSDF(sdf, nullptr);
                return 1;
            }
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    atlas[static_cast<size_t>(shelfY + y) * ATLAS_WIDTH + shelfX + x] = sdf[y * width + x];
            stbtt_FreeSDF(sdf, nullptr);
            glyph.atlasX = shelfX;
            glyph.atlasY = shelfY;
            glyph.width = width;
            glyph.height = height;
            // stb's offsets are y down from the baseline; ours are y up.
            glyph.x0 = static_cast<float>(xoff);
            glyph.x1 = static_cast<float>(xoff + width);
            glyph.y1 = static_cast<float>(-yoff);
            glyph.y0 = static_cast<float>(-yoff - height);
            shelfX += width + GAP;
            if (height > shelfHeight) shelfHeight = height;
        }
        glyphs.push_back(glyph);
    }

    std::vector<Kern> kerning;
    for (int left = FIRST_CODE; left <= LAST_CODE; ++left)
        for (int right = FIRST_CODE; right <= LAST_CODE; ++right)
            if (const int kern = stbtt_GetCodepointKernAdvance(&font, left, right); kern != 0)
                kerning.push_back({left, right, kern * scale});

    FILE* out = std::fopen(outPath.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "fontbake: cannot write %s\n", outPath.c_str());
        return 1;
    }
    std::fprintf(out, "// Generated by tools/fontbake from %s at build time. Do not edit.\n", fontPath.c_str());
    std::fprintf(out, "#include \"engine/ui/Font.h\"\n\nnamespace Engine {\n\nnamespace {\n\n");
    std::fprintf(out, "const uint8_t PIXELS[%d] = {\n", ATLAS_WIDTH * ATLAS_HEIGHT);
    for (size_t i = 0; i < atlas.size(); ++i)
        std::fprintf(out, "%d,%s", atlas[i], (i % 32 == 31) ? "\n" : "");
    std::fprintf(out, "};\n\nconst FontAtlas::Glyph GLYPHS[] = {\n");
    for (const BakedGlyph& g : glyphs)
        std::fprintf(out, "    {%d, %s, %s, %s, %s, %s, %d, %d, %d, %d},\n", g.code, Number(g.advance).c_str(),
                     Number(g.x0).c_str(), Number(g.y0).c_str(), Number(g.x1).c_str(), Number(g.y1).c_str(), g.atlasX,
                     g.atlasY, g.width, g.height);
    std::fprintf(out, "};\n\nconst FontAtlas::KerningPair KERNING[] = {\n");
    for (const Kern& k : kerning) std::fprintf(out, "    {%d, %d, %s},\n", k.left, k.right, Number(k.amount).c_str());
    if (kerning.empty()) std::fprintf(out, "    {0, 0, 0.f},\n");
    std::fprintf(out, "};\n\n}  // namespace\n\n");
    std::fprintf(out, "const FontAtlas& UiFont() {\n");
    std::fprintf(out, "    static const FontAtlas font(FontAtlas::Data{%d, %d, PIXELS, %s, %s, %s, %s, GLYPHS, "
                      "std::span<const FontAtlas::KerningPair>(KERNING, %zu)});\n",
                 ATLAS_WIDTH, ATLAS_HEIGHT, Number(LINE_HEIGHT).c_str(), Number(ascent * scale).c_str(),
                 Number(descent * scale).c_str(), Number(255.0f / DISTANCE_SCALE).c_str(), kerning.size());
    std::fprintf(out, "    return font;\n}\n\n}  // namespace Engine\n");
    const bool written = std::fflush(out) == 0 && !std::ferror(out);
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "fontbake: cannot write %s\n", outPath.c_str());
        return 1;
    }

    if (argc == 4 && !stbi_write_png(argv[3], ATLAS_WIDTH, ATLAS_HEIGHT, 1, atlas.data(), ATLAS_WIDTH)) {
        std::fprintf(stderr, "fontbake: cannot write %s\n", argv[3]);
        return 1;
    }
    std::printf("fontbake: %zu glyphs, %zu kerning pairs, atlas %dx%d filled to row %d\n", glyphs.size(), kerning.size(),
                ATLAS_WIDTH, ATLAS_HEIGHT, shelfY + shelfHeight);
    return 0;
}
