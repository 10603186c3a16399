// Every window test runs on SDL's offscreen video driver, with the GL driver loaded once for the
// whole test program. SDL unloads the GL library with the last GL window, and Mesa unloads its
// driver with it; the driver's allocations kept to the end would then be reported as leaks from
// unknown modules, which no suppression by library name can match. Held loaded, they are matched
// by lsan-mesa.supp.

#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

namespace Testing {
namespace {

class DriverEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        // Also when the test program runs by hand, not through CTest.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GL_LoadLibrary(nullptr) != 0)
            std::fprintf(stderr, "desktop tests: no SDL video or GL driver: %s\n", SDL_GetError());
        // Deliberately never unloaded or quit: see above.
    }
};

const auto* const ENVIRONMENT = ::testing::AddGlobalTestEnvironment(new DriverEnvironment);

}  // namespace
}  // namespace Testing
