/*
 * Describes an image's fields for loading, keeps its fill amount within 0 to 1 while telling the
 * UI observer of changes, and derives the filled part of its rectangle.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

void Image::Describe(TypeBuilder<Image>& type) {
    type.Base<Graphic>()
        .Field("_shape", &Image::_shape)
        .Field("_cornerRadius", &Image::_cornerRadius)
        .Field("_fillAmount", &Image::_fillAmount)
        .Field("_strokeWidth", &Image::_strokeWidth)
        .Field("_rotation", &Image::_rotation);
}

void Image::SetFillAmount(float amount) {
    // Clamped before the comparison, so setting 1.3 on a full image counts as no change and the
    // observer is not called.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == _fillAmount) return;
    _fillAmount = amount;
    if (IUiObserver* observer = UiSystem::ObserverOf(*this)) observer->OnFillChanged(*this, amount);
}

Rect Image::FilledRect() const {
    const RectTransform* layout = GetRectTransform();
    if (!layout) return {};
    Rect rect = layout->GetRect();
    // Only the right edge moves: a rect from x 100 to 300 filled to 0.25 ends at 150.
    rect.max.x = rect.min.x + rect.Size().x * _fillAmount;
    return rect;
}

}  // namespace Engine

TAPEWISE_REGISTER_ENUM(Engine::ImageShape, {{"Rectangle", Engine::ImageShape::Rectangle},
                                            {"RoundedRectangle", Engine::ImageShape::RoundedRectangle},
                                            {"Circle", Engine::ImageShape::Circle}});
TAPEWISE_REGISTER_COMPONENT(Engine::Image);
