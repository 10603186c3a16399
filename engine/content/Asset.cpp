/*
 * Builds an asset's log text; typeid on the object itself yields the derived type's name.
 */
#include "engine/content/Asset.h"

#include "engine/core/TypeName.h"

namespace Engine {

std::string_view Asset::TypeName() const { return TypeNameOf(typeid(*this)); }

std::string Asset::ToString() const {
    std::string text = _name;
    text += " (";
    text += TypeName();
    text += ")";
    return text;
}

}  // namespace Engine
