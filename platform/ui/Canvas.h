#pragma once
// Canvases: the roots of interface trees, laid over the screen. A root canvas sizes its rectangle to the
// screen divided by its scale factor and scales it back, so its children are laid out in reference units
// while their world corners are screen pixels. A canvas scaler on the same object sets the scale factor
// from the screen size. Canvases with a higher sorting order draw, and take pointers, above lower ones.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {

class RectTransform;
class CanvasScale;

class Canvas : public Component {
public:
    int sortingOrder = 0;
    // A nested canvas sorts with its own order instead of its parent's.
    bool overrideSorting = false;

    float scaleFactor() const;
    void SetScaleFactor(float s) { m_scaleFactor = s > 0.0f ? s : 1.0f; }
    bool isRootCanvas() const;
    // A root canvas's rectangle size: the screen in reference units (screen pixels / scale factor).
    Vector2 rootSize() const;
    Canvas* rootCanvas();
    // The canvas whose order this one draws with: itself when root or overriding, else its parent's.
    const Canvas* sortingCanvas() const;
    int registrationIndex() const { return m_registration; }
    RectTransform* rectTransform() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The root canvas's scale factor for a screen of this size.
    float ScaleFactorFor(const Vector2& screenSize) const;

private:
    friend class RectTransform;
    friend class CanvasSystem;
    // Places and scales a root canvas's rectangle over the screen.
    void DriveRoot(RectTransform& rt) const;
    void DriveRoot(RectTransform& rt, const Vector2& screenSize) const;
    // Refreshes the cached canvases above and the scaler after the hierarchy changed.
    void Links() const;
    float m_scaleFactor = 1.0f;
    int m_registration = 0;
    mutable uint64_t m_linksVersion = 0;
    mutable Canvas* m_parentCanvas = nullptr; // the nearest canvas above this object
    mutable Canvas* m_rootCanvas = nullptr;
    mutable CanvasScale* m_scaler = nullptr;
};

class CanvasScale : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f; // for ConstantPixelSize
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f; // 0: match the width, 1: the height

    float ScaleFor(const Vector2& screenSize) const;
};

} // namespace sky
