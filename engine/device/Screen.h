#pragma once
// Screen: the size in pixels of what the game draws into (the window's drawable, the browser's
// canvas buffer, a headless run's fixed portrait screen). The platform keeps it current; the
// renderer, the cameras and the UI layout read it. Runtime::GetSystem<ScreenSystem>() creates it;
// it takes no frame step.

#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace Engine {

class Runtime;

class ScreenSystem final : public System {
public:
    explicit ScreenSystem(Runtime&) {}

    void SetSize(Vector2 pixels) { _size = pixels; }
    // Pixels, width by height; 1080 x 1920 until the platform says otherwise.
    Vector2 Size() const { return _size; }

    void Step(FrameStep) override {}

private:
    Vector2 _size{1080, 1920};
};

}  // namespace Engine
