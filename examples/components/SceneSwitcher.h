#pragma once
// Example: on the first tap, loads another scene asynchronously, polling the load once per frame
// from a routine, and logs how many frames the load took.

#include <memory>
#include <string>

#include "engine/async/Routine.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"

namespace Examples {

class SceneSwitcher : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SceneSwitcher>& type);
    void Update() override;

private:
    Engine::Routine LoadAndWait(std::string sceneName);

    std::string _sceneName;  // the scene to load
    bool _started = false;
};

}  // namespace Examples
