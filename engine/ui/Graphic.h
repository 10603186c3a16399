#pragma once
// Graphic: the base of the drawn user-interface elements (Image, Text): a colour and whether the
// element takes touches (a raycast target hides whatever lies below it from the touch). It is laid
// out by the RectTransform on the same object; without one it is neither drawn nor touched.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class RectTransform;
template <class T>
class TypeBuilder;

class Graphic : public Component {
public:
    static void Describe(TypeBuilder<Graphic>& type);

    // Tint, multiplied with the element's own look (default opaque white).
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    // Default true: touches stop here, and go to the button this element belongs to.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }
    // The layout on the same object, or nullptr.
    RectTransform* GetRectTransform() const;

protected:
    Color _color;
    bool _raycastTarget = true;
};

}  // namespace Engine
