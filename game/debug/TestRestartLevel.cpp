/*
 * Gives content one bindable method that loads the scene at index 0, whichever scene is active
 * when it is called.
 */
#include "game/debug/TestRestartLevel.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Runtime.h"

namespace Core::Helpers {

void TestRestartLevel::Describe(Engine::TypeBuilder<TestRestartLevel>& type) {
    type.Method("Restart", &TestRestartLevel::Restart);
}

void TestRestartLevel::Restart() { Engine::Scenes().LoadScene(0); }

}  // namespace Core::Helpers

TAPEWISE_REGISTER_COMPONENT(Core::Helpers::TestRestartLevel);
