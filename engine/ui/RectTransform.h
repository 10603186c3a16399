#pragma once
// RectTransform: where a user-interface element sits on its canvas. Its rect is laid out in the
// rect of its parent element (or of the canvas) from anchors, pivot, anchored position and size
// delta, and is reported in canvas units and in screen pixels (origin bottom left for both).
//
// Layout, per axis: the anchors mark two points of the parent rect (0 = its left/bottom edge,
// 1 = its right/top edge); the size is their distance plus the size delta; the pivot (0..1 of the
// element's own rect) sits at the anchors' point picked by the pivot, moved by the anchored
// position. The element's transform scale (x, y) scales the element and its children around its
// pivot (the buttons' press effect).
//
// The object's Transform follows the layout: in the UI step its local position becomes the pivot
// relative to the parent's pivot, and a canvas's transform holds its scale factor, so the world
// position of a UI object is its pivot in screen pixels. Moving the transform (a move tween on a
// coin) moves the element: the change is taken into the anchored position. At creation a transform
// placed away from its parent's pivot (an instance made at a given position) wins over the
// anchored position the file gave.
//
// An element keeps its last placement with what it was made from (its fields, its transform's
// local position and scale, the stamp of its parent's space) and places itself again only when
// one of them differs, bit for bit; its own space takes a new stamp only when its value changes.
// So a tree in which nothing moves is laid out by comparisons alone, and whatever changes an
// input (a setter, the loader, a tween, a re-parenting, the screen) needs to tell nobody.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Canvas;
template <class T>
class TypeBuilder;

// An axis-aligned rectangle: min is the bottom-left corner, max the top-right one.
struct Rect {
    Vector2 min{0};
    Vector2 max{0};
    Vector2 Size() const { return max - min; }
    Vector2 Center() const { return (min + max) * 0.5f; }
    // Edges included.
    bool Contains(Vector2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    bool operator==(const Rect&) const = default;
};

// The space a parent gives its child elements (layout internals, shared with the UI system).
struct UiSpace {
    Rect rect;             // the parent's rect in this space
    Vector2 origin{0};     // the parent's transform position (its pivot) in this space
    Vector2 offset{0};     // this space -> canvas units: offset + scale * point
    Vector2 scale{1};
    float pixelsPerUnit = 1;     // canvas units -> screen pixels
    bool ownsTransforms = false;  // the children's transforms follow the layout
    // Names this very value of the fields above (ownsTransforms aside), so an element placed in a
    // space of the same stamp has nothing to recompute. 0: unnamed. Whoever changes another field
    // of a space must set it to 0.
    uint64_t stamp = 0;
    Vector2 ToCanvas(Vector2 point) const { return offset + scale * point; }
    // The fields bit for bit, stamps aside.
    bool SameValue(const UiSpace& other) const;
};

// A stamp no space has had yet (never 0).
uint64_t NewUiSpaceStamp();

// One element's place in its parent's space.
struct RectPlacement {
    Rect rect;          // in the parent's space
    Vector2 pivot{0};   // in the parent's space
    UiSpace content;    // the space the element gives its children
    Rect canvasRect;    // canvas units, scales included
    Rect screenRect;    // pixels
};

class RectTransform final : public Component {
public:
    static void Describe(TypeBuilder<RectTransform>& type);

    // Defaults: anchors and pivot at the centre (0.5, 0.5), no offset, size 100 x 100 units.
    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 anchor);
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot);
    // Canvas units from the anchors' point to the pivot; includes moves of the transform.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    // Canvas units added to the distance between the anchors.
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 size);
    // Shorthand for the four above (anchors, pivot, position, size).
    void Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta);

    // The rect in canvas units (origin bottom left of the canvas), through every parent element.
    // Each element keeps its placement until its fields, its transform or its parent's space
    // change, so while nothing moves a call costs a few comparisons per parent element.
    Rect GetRect() const;
    // The same in screen pixels, origin bottom left.
    Rect GetScreenRect() const;
    // The canvas this element is on (on its object or a parent), or nullptr.
    Canvas* GetCanvas() const;

    // Layout internals, used by the UI system's walk.
    UiSpace ParentSpace() const;
    RectPlacement Place(const UiSpace& parent) const;
    // Takes transform moves into the anchored position, then puts the transform where the layout says.
    void Sync(const UiSpace& parent);
    // Sync, then the space given to the children: the UI system's walk, which passes over the
    // objects that hold a canvas.
    UiSpace LayOut(const UiSpace& parent);

private:
    // What a placement and a sync are made from: the parent's space, the fields (which the
    // content loader writes directly) and the transform. Equal bits give the very same result; a
    // -0 or a NaN counts as a change. The sync's own state is not in it: a sync that changes it
    // drops what was kept.
    struct LayoutKey {
        uint64_t parentStamp = 0;
        uint32_t ownsTransforms = 0;
        Vector2 anchorMin{0};
        Vector2 anchorMax{0};
        Vector2 pivot{0};
        Vector2 anchoredPosition{0};
        Vector2 sizeDelta{0};
        Vector2 localPosition{0};
        Vector2 localScale{0};
        uint32_t unused = 0;  // no padding: the key compares as whole words
        bool operator==(const LayoutKey& other) const;
    };
    LayoutKey KeyFor(const UiSpace& parent) const;
    // Place and Sync of an element without a canvas, from the key of the parent space. The sync
    // answers whether it changed anything.
    const RectPlacement& PlaceElement(const UiSpace& parent, const LayoutKey& key) const;
    bool SyncElement(const UiSpace& parent, const LayoutKey& key);
    RectPlacement Compute(const UiSpace& parent) const;
    Vector2 EffectiveAnchoredPosition(const UiSpace& parent) const;
    Vector2 AnchorPoint(const UiSpace& parent) const;
    template <class F>
    void Change(F&& change);

    Vector2 _anchorMin{0.5f};
    Vector2 _anchorMax{0.5f};
    Vector2 _pivot{0.5f};
    Vector2 _anchoredPosition{0};
    Vector2 _sizeDelta{100};

    bool _synced = false;   // the transform has been written at least once
    Vector2 _written{0};    // the local position last written to the transform

    // The last placement, and what it was made from while it holds.
    mutable RectPlacement _placed;
    mutable LayoutKey _placedKey;
    mutable bool _placedValid = false;
    // A sync from this key changes nothing, so it is skipped.
    LayoutKey _settledKey;
    bool _settledValid = false;
    // The walk found the element synced and placed from this key: the next walk with the same
    // key only compares once.
    mutable bool _steady = false;
    LayoutKey _steadyKey;
};

}  // namespace Engine
