/*
 * Describes the fields that drawn elements share and finds their layout by a component lookup on
 * each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Graphic::Describe(TypeBuilder<Graphic>& type) {
    type.Field("_color", &Graphic::_color).Field("_raycastTarget", &Graphic::_raycastTarget);
}

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace Engine
