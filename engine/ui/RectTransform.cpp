/*
 * Turns anchors, pivot, anchored position and size delta into placed rects, and keeps the
 * element's Transform and its anchored position in step. Queries climb through ParentSpace and
 * place each parent element on the way back, while the UI walk hands the parent's space down to
 * LayOut, which syncs first and places second. Both share one kept placement per element, found
 * again by a LayoutKey and the stamp of the parent's space. Three flags guard what is kept:
 * _placedValid the placement, _settledValid a sync with nothing to do, _steady both at once.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"

namespace Engine {

namespace {
Vector2 LocalXY(const Transform& transform) {
    const Vector3& local = transform.LocalPosition();
    return {local.x, local.y};
}

Rect Normalized(Vector2 a, Vector2 b) { return {glm::min(a, b), glm::max(a, b)}; }

}  // namespace

// Comparing bits lets a NaN equal itself, so a space that holds one can still keep its stamp,
// while 0 and -0 count as different.
bool UiSpace::SameValue(const UiSpace& other) const {
    return Math::SameBits(rect.min, other.rect.min) && Math::SameBits(rect.max, other.rect.max) && Math::SameBits(origin, other.origin) &&
           Math::SameBits(offset, other.offset) && Math::SameBits(scale, other.scale) &&
           Math::SameBits(pixelsPerUnit, other.pixelsPerUnit) && ownsTransforms == other.ownsTransforms;
}

uint64_t NewUiSpaceStamp() {
    // Shared by every runtime, so a stamp names one space value wherever it is seen.
    static std::atomic<uint64_t> last{0};
    // fetch_add returns the value before the addition, so the first stamp is 1 and 0 stays free
    // for unnamed spaces. Relaxed order is enough: only uniqueness matters, and no other data is
    // published through the counter.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool RectTransform::LayoutKey::operator==(const LayoutKey& other) const {
    constexpr size_t WORDS = sizeof(LayoutKey) / sizeof(uint64_t);
    // The sum is 8 bytes of stamp, 4 of flag, seven vectors of 8 and 4 of filler: 72, or nine
    // whole words. A new field must keep the size a multiple of 8 without gaps, since padding
    // bytes would be compared too.
    static_assert(sizeof(LayoutKey) == WORDS * sizeof(uint64_t) && sizeof(LayoutKey) == 72, "a key with padding");
    const auto* a = reinterpret_cast<const unsigned char*>(this);
    const auto* b = reinterpret_cast<const unsigned char*>(&other);
    uint64_t differ = 0;
    for (size_t i = 0; i < WORDS; ++i) {
        uint64_t x;
        uint64_t y;
        std::memcpy(&x, a + i * sizeof(uint64_t), sizeof(x));
        std::memcpy(&y, b + i * sizeof(uint64_t), sizeof(y));
        // Differences are gathered without an early exit; one differing bit in any word leaves the
        // result non-zero.
        differ |= x ^ y;
    }
    return differ == 0;
}

RectTransform::LayoutKey RectTransform::KeyFor(const UiSpace& parent) const {
    const Transform& transform = GetTransform();
    const Vector3& scale = transform.LocalScale();
    // The flag is in the key beside the stamp because the stamp does not cover it: a direct child
    // and one below a plain object can see the same stamp with different flags. The filler keeps
    // its default 0, so it never makes two keys differ.
    return {parent.stamp, parent.ownsTransforms ? 1u : 0u, _anchorMin, _anchorMax, _pivot, _anchoredPosition, _sizeDelta,
            LocalXY(transform), {scale.x, scale.y}};
}

void RectTransform::Describe(TypeBuilder<RectTransform>& type) {
    type.Field("_anchorMin", &RectTransform::_anchorMin)
        .Field("_anchorMax", &RectTransform::_anchorMax)
        .Field("_pivot", &RectTransform::_pivot)
        .Field("_anchoredPosition", &RectTransform::_anchoredPosition)
        .Field("_sizeDelta", &RectTransform::_sizeDelta);
}

// Finds the nearest object above that is an element or a canvas, and recurses through its own
// parents first, so each space is built from the outermost one inwards. Plain objects are passed
// over.
UiSpace RectTransform::ParentSpace() const {
    bool direct = true;
    for (const Transform* parent = GetTransform().Parent(); parent; parent = parent->Parent(), direct = false) {
        const GameObject& object = parent->GetGameObject();
        UiSpace space;
        if (const RectTransform* rect = object.GetComponent<RectTransform>()) space = rect->Place(rect->ParentSpace()).content;
        else if (const Canvas* canvas = object.GetComponent<Canvas>()) space = canvas->Space();
        else continue;
        // A plain object in between: laid out in that space, but the transform is not ours to move.
        if (!direct) space.ownsTransforms = false;
        return space;
    }
    // With no element or canvas above, the screen is the parent, one unit per pixel. This space is
    // unnamed and does not own transforms, so the element is computed anew at each call and its
    // transform is never written from here.
    UiSpace screen;
    screen.rect = {Vector2(0), GetGameObject().GetScene().GetRuntime().GetSystem<ScreenSystem>().Size()};
    return screen;
}

// Per axis, in a parent from 0 to 1000 with anchors 0.2 and 0.6 and pivot 0.5, low is 200, high is
// 600 and the point is 400.
Vector2 RectTransform::AnchorPoint(const UiSpace& parent) const {
    const Vector2 low = parent.rect.min + parent.rect.Size() * _anchorMin;
    const Vector2 high = parent.rect.min + parent.rect.Size() * _anchorMax;
    return low + (high - low) * _pivot;
}

Vector2 RectTransform::EffectiveAnchoredPosition(const UiSpace& parent) const {
    if (!parent.ownsTransforms) return _anchoredPosition;
    const Vector2 local = LocalXY(GetTransform());
    // The sum undoes the one in SyncElement. With local 30, origin 500 and anchor point 400 the
    // anchored position becomes 130, and the sync writes 400 + 130 - 500 = 30 back. A local
    // position of exactly zero counts as not placed.
    if (!_synced) {
        // Placed by whoever made it (an instance at a position): the transform wins.
        if (local != Vector2(0)) return local + parent.origin - AnchorPoint(parent);
        return _anchoredPosition;
    }
    // Only the move since the last write is added: anchored at 10, written 50 and tweened to 70
    // gives 30.
    return _anchoredPosition + (local - _written);
}

RectPlacement RectTransform::Place(const UiSpace& parent) const {
    if (const Canvas* canvas = GetGameObject().GetComponent<Canvas>()) {
        RectPlacement placement;
        // The canvas's own rect is the whole canvas, whatever the fields say.
        placement.content = canvas->Space();
        placement.rect = placement.content.rect;
        placement.canvasRect = placement.rect;
        placement.screenRect = {placement.rect.min * placement.content.pixelsPerUnit,
                                placement.rect.max * placement.content.pixelsPerUnit};
        return placement;
    }
    return PlaceElement(parent, KeyFor(parent));
}

const RectPlacement& RectTransform::PlaceElement(const UiSpace& parent, const LayoutKey& key) const {
    // An unnamed parent space may be any value: placed anew each time.
    if (_placedValid && parent.stamp != 0 && key == _placedKey) return _placed;
    // _steady vouches for the placement in _placed, which is about to be replaced, perhaps for
    // another key.
    _steady = false;
    // Compute leaves the content's stamp at 0 and it is filled in below. The old content is
    // compared even when _placedValid is false, because its stamp still names that value.
    RectPlacement placement = Compute(parent);
    // Equal to the last content: the children's kept placements still hold.
    placement.content.stamp =
        _placed.content.stamp != 0 && placement.content.SameValue(_placed.content) ? _placed.content.stamp : NewUiSpaceStamp();
    _placed = placement;
    _placedKey = key;
    _placedValid = true;
    return _placed;
}

// Per axis, in a parent from 0 to 1000 with anchors and pivot 0.5, size delta 100 and anchored
// position 20: low and high are 500, the size is 100, the pivot lands at 520 and the rect runs
// from 470 to 570.
RectPlacement RectTransform::Compute(const UiSpace& parent) const {
    RectPlacement placement;
    const Vector2 low = parent.rect.min + parent.rect.Size() * _anchorMin;
    const Vector2 high = parent.rect.min + parent.rect.Size() * _anchorMax;
    const Vector2 size = (high - low) + _sizeDelta;
    const Vector2 pivot = low + (high - low) * _pivot + EffectiveAnchoredPosition(parent);
    placement.pivot = pivot;
    placement.rect.min = pivot - size * _pivot;
    placement.rect.max = placement.rect.min + size;

    const Vector3& localScale = GetTransform().LocalScale();
    const Vector2 scale(localScale.x, localScale.y);
    UiSpace& content = placement.content;
    content.rect = placement.rect;
    content.origin = pivot;
    // Scaling around the pivot, folded into offset + scale * point. With pivot 520, scale 0.9 and
    // an unscaled parent the offset is 52: the pivot stays at 52 + 468 = 520, and an edge at 570
    // comes to 565.
    content.offset = parent.offset + parent.scale * (pivot - scale * pivot);
    content.scale = parent.scale * scale;
    content.pixelsPerUnit = parent.pixelsPerUnit;
    // True even when the parent's flag is false: an element below a plain object still drives its
    // own direct children.
    content.ownsTransforms = true;

    // A negative scale swaps the corners, so they are sorted again before anything tests a point
    // against them.
    placement.canvasRect = Normalized(content.ToCanvas(placement.rect.min), content.ToCanvas(placement.rect.max));
    placement.screenRect = {placement.canvasRect.min * parent.pixelsPerUnit, placement.canvasRect.max * parent.pixelsPerUnit};
    return placement;
}

void RectTransform::Sync(const UiSpace& parent) {
    if (!parent.ownsTransforms || GetGameObject().GetComponent<Canvas>()) return;
    SyncElement(parent, KeyFor(parent));
}

UiSpace RectTransform::LayOut(const UiSpace& parent) {
    LayoutKey key = KeyFor(parent);
    // _placed still belongs to this key, because replacing it or running a sync clears _steady.
    if (_steady && parent.stamp != 0 && key == _steadyKey) return _placed.content;
    // A sync that changed something may have rewritten the anchored position and the local
    // position, both part of the key, so the key is built again before placing.
    if (parent.ownsTransforms && SyncElement(parent, key)) key = KeyFor(parent);
    const RectPlacement& placed = PlaceElement(parent, key);
    // A sync that changed something leaves _settledValid false. A moved element thus takes one
    // walk to write, a second to find nothing to do, and only the third returns early above.
    _steady = !parent.ownsTransforms || (_settledValid && _settledKey == key);
    _steadyKey = key;
    return placed.content;
}

bool RectTransform::SyncElement(const UiSpace& parent, const LayoutKey& key) {
    if (_settledValid && parent.stamp != 0 && key == _settledKey) return false;
    _steady = false;
    const Vector2 anchoredBefore = _anchoredPosition;
    const Vector2 writtenBefore = _written;
    const bool syncedBefore = _synced;
    // This must come before _written is updated, because the transform's move is measured against
    // the old value.
    _anchoredPosition = EffectiveAnchoredPosition(parent);
    const Vector2 local = AnchorPoint(parent) + _anchoredPosition - parent.origin;
    Transform& transform = GetTransform();
    // The layout owns x and y only; z is passed through as it was.
    transform.SetLocalPosition({local.x, local.y, transform.LocalPosition().z});
    _written = local;
    _synced = true;
    // A sync that changed nothing changes nothing again from the same key. One that changed
    // something runs again next time: taking a move in can leave a zero of the other sign behind.
    _settledValid = syncedBefore && Math::SameBits(anchoredBefore, _anchoredPosition) && Math::SameBits(writtenBefore, local) &&
                    Math::SameBits(key.localPosition, local);
    _settledKey = key;
    // _written and _synced may have changed, and the key does not hold them, so the kept placement
    // cannot be trusted to match.
    if (!_settledValid) _placedValid = false;
    return !_settledValid;
}

template <class F>
void RectTransform::Change(F&& change) {
    // Moves of the transform are taken in first, under the old layout.
    const UiSpace parent = ParentSpace();
    Sync(parent);
    change();
    // The anchored position stays and the transform follows. If the anchor point goes from 400 to
    // 500 with anchored position 10 and origin 500, the local position goes from -90 to 10.
    Sync(parent);
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    Change([&] { _anchorMin = anchor; });
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    Change([&] { _anchorMax = anchor; });
}

void RectTransform::SetPivot(Vector2 pivot) {
    Change([&] { _pivot = pivot; });
}

// No sync is needed: the size has no part in the anchor point or the transform's position, and the
// key holds it, so the next placement sees the change.
void RectTransform::SetSizeDelta(Vector2 size) { _sizeDelta = size; }

// Transform moves not yet synced are counted in, but nothing is written.
Vector2 RectTransform::AnchoredPosition() const { return EffectiveAnchoredPosition(ParentSpace()); }

void RectTransform::SetAnchoredPosition(Vector2 position) {
    _anchoredPosition = position;
    // The transform's earlier moves are overridden, not added.
    _written = LocalXY(GetTransform());
    // Otherwise a non-zero local position on an element not yet synced would win over the position
    // just set.
    _synced = true;
    // The sync's own state changed behind the keys' back.
    _placedValid = false;
    _settledValid = false;
    _steady = false;
    Sync(ParentSpace());
}

void RectTransform::Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta) {
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _pivot = pivot;
    _sizeDelta = sizeDelta;
    // Last, because its sync needs the new anchors and pivot. Earlier moves of the transform need
    // not be taken in first, as the given position replaces them.
    SetAnchoredPosition(anchoredPosition);
}

Rect RectTransform::GetRect() const { return Place(ParentSpace()).canvasRect; }

Rect RectTransform::GetScreenRect() const { return Place(ParentSpace()).screenRect; }

Canvas* RectTransform::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(true); }

}  // namespace Engine

TAPEWISE_REGISTER_COMPONENT(Engine::RectTransform);
