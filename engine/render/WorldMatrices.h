#pragma once
// WorldMatrices: the world matrices of the transforms one frame draws, each derived once however
// many drawn transforms hang below it, as Transform::LocalToWorldMatrix derives them (so the same
// to the bit). Good while no transform changes: clear it before each frame's use. Keeps its
// capacity between frames, so a steady frame allocates nothing.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Transform;

class WorldMatrices {
public:
    // Forgets every matrix: transforms may have moved since.
    void Clear();
    // The transform's local-to-world matrix. The reference lasts until the next call.
    const Matrix4& Of(const Transform& transform);

private:
    struct Slot {
        const Transform* transform = nullptr;
        uint32_t frame = 0;   // the slot is taken when it equals _frame
        uint32_t matrix = 0;  // index into _matrices
    };
    Slot& SlotOf(const Transform& transform);
    void Grow();

    std::vector<Slot> _slots;  // open addressing, a power of two long, at most half taken
    std::vector<Matrix4> _matrices;
    uint32_t _frame = 1;
};

}  // namespace Engine
