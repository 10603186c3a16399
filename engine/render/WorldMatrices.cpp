#include "engine/render/WorldMatrices.h"

#include "engine/core/Transform.h"

namespace Engine {

namespace {
constexpr size_t FIRST_SLOTS = 256;
}  // namespace

void WorldMatrices::Clear() {
    _matrices.clear();
    // A slot is taken only when its frame matches, so moving the frame on empties them all; when
    // the count comes round, stale slots could match again, so they are wiped.
    if (++_frame == 0) {
        for (Slot& slot : _slots) slot.frame = 0;
        _frame = 1;
    }
}

WorldMatrices::Slot& WorldMatrices::SlotOf(const Transform& transform) {
    const size_t mask = _slots.size() - 1;
    // Transforms lie at least 16 bytes apart: the low bits say nothing.
    size_t i = size_t((uintptr_t(&transform) >> 4) * 0x9E3779B97F4A7C15ull) & mask;
    while (_slots[i].frame == _frame && _slots[i].transform != &transform) i = (i + 1) & mask;
    return _slots[i];
}

void WorldMatrices::Grow() {
    std::vector<Slot> old;
    old.swap(_slots);
    _slots.assign(old.empty() ? FIRST_SLOTS : 2 * old.size(), Slot{});
    for (const Slot& slot : old)
        if (slot.frame == _frame) SlotOf(*slot.transform) = slot;
}

const Matrix4& WorldMatrices::Of(const Transform& transform) {
    if (_slots.empty()) Grow();
    if (const Slot& slot = SlotOf(transform); slot.frame == _frame) return _matrices[slot.matrix];
    // The parent's first: it may add matrices of its own and move the slots about.
    Matrix4 world = transform.LocalMatrix();
    if (const Transform* parent = transform.Parent()) world = Of(*parent) * world;
    if (2 * (_matrices.size() + 1) > _slots.size()) Grow();
    SlotOf(transform) = {&transform, _frame, uint32_t(_matrices.size())};
    _matrices.push_back(world);
    return _matrices.back();
}

}  // namespace Engine
