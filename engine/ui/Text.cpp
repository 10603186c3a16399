/*
 * Lists the text's fields for the type registry and passes each real change of the string made
 * through SetText on to the UI observer.
 */
#include "engine/ui/Text.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

void Text::Describe(TypeBuilder<Text>& type) {
    // Writing through these member pointers bypasses SetText, so the observer is not told of it.
    type.Base<Graphic>()
        .Field("_text", &Text::_text)
        .Field("_fontSize", &Text::_fontSize)
        .Field("_alignment", &Text::_alignment)
        .Field("_outlineColor", &Text::_outlineColor)
        .Field("_outlineWidth", &Text::_outlineWidth)
        .Field("_shadowColor", &Text::_shadowColor)
        .Field("_shadowOffset", &Text::_shadowOffset)
        .Field("_shadowSoftness", &Text::_shadowSoftness);
}

void Text::SetText(std::string_view text) {
    if (text == _text) return;
    // assign keeps the string's capacity: a counter that changes every frame does not allocate.
    _text.assign(text);
    // The new string is stored before the call, so an observer that asks GetText gets the same
    // value as its argument. There may be no observer, and then the change is silent.
    if (IUiObserver* observer = UiSystem::ObserverOf(*this)) observer->OnTextChanged(*this, _text);
}

}  // namespace Engine

// Each name is paired with its enumerator, so reordering the enum does not change what a name
// means.
TAPEWISE_REGISTER_ENUM(Engine::TextAlignment, {{"TopLeft", Engine::TextAlignment::TopLeft},
                                               {"Top", Engine::TextAlignment::Top},
                                               {"TopRight", Engine::TextAlignment::TopRight},
                                               {"Left", Engine::TextAlignment::Left},
                                               {"Center", Engine::TextAlignment::Center},
                                               {"Right", Engine::TextAlignment::Right},
                                               {"BottomLeft", Engine::TextAlignment::BottomLeft},
                                               {"Bottom", Engine::TextAlignment::Bottom},
                                               {"BottomRight", Engine::TextAlignment::BottomRight}});
TAPEWISE_REGISTER_COMPONENT(Engine::Text);
