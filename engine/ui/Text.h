#pragma once
// Text: one string drawn in its rect with a font size, colour and alignment ("LEVEL 3", the coin
// counter). The renderer draws it from a font atlas; headless it is the string alone.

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

private:
    std::string _text;
    float _fontSize = 64;
    TextAlignment _alignment = TextAlignment::Center;
};

}  // namespace Engine
