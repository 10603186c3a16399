#pragma once
// Text: one string drawn in its rect with a font size, colour and alignment ("LEVEL 3", the coin
// counter). The renderer draws it from a font atlas; headless it is the string alone.
//
// A text over a busy or pale picture can have an outline around its letters and a drop shadow
// under them, both off by default. They come from the same distance field as the letters, so
// how far they reach is bounded by the field: about a ninth of the font size for the outline
// and the shadow's softness together; wider values draw as wide as the field allows. Both take
// the text colour's alpha as well, so a text faded out by its colour fades whole.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace Engine {

// Where the text sits in its rect.
enum class TextAlignment : uint8_t { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text final : public Graphic {
public:
    static void Describe(TypeBuilder<Text>& type);

    const std::string& GetText() const { return _text; }
    // Changes are told to the UI observer (an equal string changes nothing).
    void SetText(std::string_view text);
    // Height of a line, canvas units (default 64).
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }

    // Colour of the outline around the letters (default opaque black).
    const Color& OutlineColor() const { return _outlineColor; }
    void SetOutlineColor(const Color& color) { _outlineColor = color; }
    // Thickness of the outline outside the letters, canvas units (default 0: no outline).
    float OutlineWidth() const { return _outlineWidth; }
    void SetOutlineWidth(float width) { _outlineWidth = width; }
    // Colour of the drop shadow (default black at half alpha).
    const Color& ShadowColor() const { return _shadowColor; }
    void SetShadowColor(const Color& color) { _shadowColor = color; }
    // Where the shadow sits from the letters, canvas units, y up: a shadow below has a negative y
    // (default 0, 0).
    Vector2 ShadowOffset() const { return _shadowOffset; }
    void SetShadowOffset(Vector2 offset) { _shadowOffset = offset; }
    // Width of the shadow's blurred rim, canvas units (default 0: a sharp shadow).
    float ShadowSoftness() const { return _shadowSoftness; }
    void SetShadowSoftness(float softness) { _shadowSoftness = softness; }
    // True when the outline draws: a positive width and a visible colour.
    bool HasOutline() const { return _outlineWidth > 0 && _outlineColor.a > 0; }
    // True when the shadow draws: a visible colour, moved or blurred (a sharp shadow right under
    // the letters would be hidden by them).
    bool HasShadow() const {
        return _shadowColor.a > 0 && (_shadowOffset.x != 0 || _shadowOffset.y != 0 || _shadowSoftness > 0);
    }

private:
    std::string _text;
    float _fontSize = 64;
    TextAlignment _alignment = TextAlignment::Center;
    Color _outlineColor{0, 0, 0, 1};
    float _outlineWidth = 0;
    Color _shadowColor{0, 0, 0, 0.5f};
    Vector2 _shadowOffset{0, 0};
    float _shadowSoftness = 0;
};

}  // namespace Engine
