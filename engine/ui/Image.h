#pragma once
// Image: a flat shape in its rect (rectangle, rounded rectangle or circle) in its colour, filled
// from the left up to its fill amount (the boss bar drains this way).

#include <cstdint>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

enum class ImageShape : uint8_t { Rectangle, RoundedRectangle, Circle };

class Image final : public Graphic {
public:
    static void Describe(TypeBuilder<Image>& type);

    ImageShape Shape() const { return _shape; }
    void SetShape(ImageShape shape) { _shape = shape; }
    // Corner radius of a rounded rectangle, canvas units (default 24).
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius; }
    // 0..1 of the width drawn, from the left edge (default 1). Changes are told to the UI observer.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    // The drawn part of the rect, canvas units.
    Rect FilledRect() const;

private:
    ImageShape _shape = ImageShape::Rectangle;
    float _cornerRadius = 24;
    float _fillAmount = 1;
};

}  // namespace Engine
