#pragma once
// engine_ui: the user-interface model, simulated headless and drawn by the renderer: screen-space
// canvases, rect transforms, images (with a horizontal fill), texts, buttons, and the pointer
// routing that turns taps into button clicks (UiSystem).
//
// Canvas: a screen-space root for user-interface elements. It lays its children out in canvas
// units, which it scales to the screen: the reference resolution (portrait 1080 x 1920) maps onto
// the screen by matching its width, its height, or a blend of the two. The screen size is the screen
// system's Size(). Canvases draw (and take touches) in sort order, the higher on top.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class ScreenSystem;
template <class T>
class TypeBuilder;
class UiSystem;

class Canvas final : public Component {
public:
    static void Describe(TypeBuilder<Canvas>& type);

    // Canvas units the layout is authored in (default 1080 x 1920).
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { _referenceResolution = resolution; }
    // 0 matches the screen's width, 1 its height, values between blend the two (default 0).
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }
    // Higher sort orders draw above lower ones (default 0; equal orders: the canvas enabled last on top).
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }

    // The screen in pixels.
    Vector2 ScreenSize() const;
    // Pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas in canvas units: the screen size divided by the scale factor.
    Vector2 Size() const;
    // The space the canvas gives its children.
    UiSpace Space() const;
    // Puts the canvas's transform at the origin with its scale factor (the UI step does it every frame).
    void ApplyTransform();

    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 _referenceResolution{1080, 1920};
    float _matchWidthOrHeight = 0;
    int _sortOrder = 0;
    UiSystem* _system = nullptr;

    // The scale factor is asked for several times a frame and changes only with the screen or
    // the fields: the last one is kept with what it was made from.
    struct ScaleKey {
        Vector2 screen;
        Vector2 referenceResolution;
        float match;
    };
    mutable const ScreenSystem* _screen = nullptr;
    mutable bool _scaleValid = false;
    mutable ScaleKey _scaleKey{};
    mutable float _scale = 1;
    // The last space given, whose stamp holds while its value does.
    mutable UiSpace _space;
};

}  // namespace Engine
