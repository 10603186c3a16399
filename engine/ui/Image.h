#pragma once
// Image: a flat shape in its rect (rectangle, rounded rectangle or circle) in its colour, filled
// from the left up to its fill amount (the boss bar drains this way). A stroke width makes the
// shape hollow (a circle becomes a ring); a rotation turns the drawing about the rect's centre.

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
    // Width of the outline drawn inside the edge, canvas units; 0 (the default) fills the shape.
    float StrokeWidth() const { return _strokeWidth; }
    void SetStrokeWidth(float width) { _strokeWidth = width; }
    // Degrees counter-clockwise the drawing is turned about the rect's centre (default 0). Drawing
    // only: layout, touches and the fill cut (vertical on the screen) ignore it.
    float Rotation() const { return _rotation; }
    void SetRotation(float degrees) { _rotation = degrees; }

private:
    ImageShape _shape = ImageShape::Rectangle;
    float _cornerRadius = 24;
    float _fillAmount = 1;
    float _strokeWidth = 0;
    float _rotation = 0;
};

}  // namespace Engine
