#pragma once
// SimpleLoader: the boot scene's loader. It fixes the frame rate, then loads the scene the
// catalogue names.

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"

namespace Services::Scenes {

class SimpleLoader : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SimpleLoader>&) {}
    void OnCreate() override;
    void Start() override;
};

}  // namespace Services::Scenes
