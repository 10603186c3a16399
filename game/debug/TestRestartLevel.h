#pragma once
// TestRestartLevel: a test scene's way back to the start: Restart loads build index 0 (the boot
// scene) at the start of the next frame.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"

namespace Core::Helpers {

class TestRestartLevel : public Engine::Component {
public:
    // Bindable method: Restart.
    static void Describe(Engine::TypeBuilder<TestRestartLevel>& type);

    void Restart();
};

}  // namespace Core::Helpers
