#pragma once
// NullRenderer: the back end for headless runs. It builds the frame's batches exactly as the GLES
// back end does and counts what would be drawn (one draw call per batch, or per instance with
// instancing off), but draws nothing.

#include "engine/render/RenderBackend.h"

namespace Engine {

class NullRenderer final : public IRenderBackend {
public:
    void Render(Runtime& runtime) override;
    const RenderStats& Stats() const override { return _stats; }
    // Counts one call per batch (default) or one per instance.
    void SetInstancing(bool enabled) { _instancing = enabled; }

private:
    RenderStats _stats;
    bool _instancing = true;
};

}  // namespace Engine
