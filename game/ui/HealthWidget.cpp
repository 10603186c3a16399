/*
 * Shows either a counter text or a done icon, with Init and ShowDone as exact opposites.
 * SetCounter changes the text but not what is visible, so an amount set after ShowDone stays
 * hidden until Init is called. Either part may be unset and is then skipped.
 */
#include "game/ui/HealthWidget.h"

#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Gameplay::Level::UI::Boss {

void HealthWidget::Describe(Engine::TypeBuilder<HealthWidget>& type) {
    type.Field("_counter", &HealthWidget::_counter)
        .Field("_doneIcon", &HealthWidget::_doneIcon)
        .Method("Init", &HealthWidget::Init)
        .Method("ShowDone", &HealthWidget::ShowDone);
}

void HealthWidget::Init() {
    EnableCounter(true);
    EnableDoneIcon(false);
}

void HealthWidget::SetCounter(int32_t amount) {
    if (!_counter) return;
    // Appended, not "x" + string: GCC 12 warns falsely (-Wrestrict) about the prepending form at -O3.
    std::string text = "x";
    text += std::to_string(amount);
    _counter->SetText(text);
}

void HealthWidget::ShowDone() {
    EnableCounter(false);
    EnableDoneIcon(true);
}

void HealthWidget::EnableCounter(bool isActive) {
    if (_counter) _counter->GetGameObject().SetActive(isActive);
}

void HealthWidget::EnableDoneIcon(bool isActive) {
    if (_doneIcon) _doneIcon->GetGameObject().SetActive(isActive);
}

}  // namespace Gameplay::Level::UI::Boss

TAPEWISE_REGISTER_COMPONENT(Gameplay::Level::UI::Boss::HealthWidget);
