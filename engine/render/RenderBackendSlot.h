#pragma once
// RenderBackendSlot: the renderer a platform hands over before its back end exists. A GL back end
// lives with its context: it is made once the window is open, after the game host, and on the web
// it is gone while the browser has taken the context away. The slot draws through the back end it
// holds and draws nothing while it holds none.

#include "engine/render/RenderBackend.h"

namespace Engine {

class RenderBackendSlot final : public IRenderBackend {
public:
    // The back end to draw with from the next frame; not owned. nullptr: none.
    void Set(IRenderBackend* backend) { _backend = backend; }
    IRenderBackend* Get() const { return _backend; }

    void Render(Runtime& runtime) override {
        if (_backend) _backend->Render(runtime);
    }
    const RenderStats& Stats() const override { return _backend ? _backend->Stats() : _none; }

private:
    IRenderBackend* _backend = nullptr;
    RenderStats _none;
};

}  // namespace Engine
