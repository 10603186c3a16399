#pragma once
// HealthWidget: a small "x3" counter that can turn into a done icon. Scenes may place and drive
// it; nothing in the game's code calls it.

#include <cstdint>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Gameplay::Level::UI::Boss {

class HealthWidget : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<HealthWidget>& type);

    // The counter shown, the done icon hidden.
    void Init();
    // The counter reads "x" and the amount (x3, x0, x-2).
    void SetCounter(int32_t amount);
    // The done icon shown in place of the counter.
    void ShowDone();

private:
    void EnableCounter(bool isActive);
    void EnableDoneIcon(bool isActive);

    Engine::Ref<Engine::Text> _counter;    // set in the scene
    Engine::Ref<Engine::Image> _doneIcon;  // set in the scene
};

}  // namespace Gameplay::Level::UI::Boss
