#pragma once
// Automatic layout: groups that place their active children in a row, a column or a grid, the per-child
// size hints, and fitters that size a rectangle to its content or to an aspect ratio. Layout runs before
// pointers are dispatched and at the end of each frame, parents first; a fitter runs before a group on the
// same object. Children placed by a group are anchored to its top-left corner.

#include "platform/core/Component.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/RectTransform.h"

#include <optional>
#include <vector>

namespace sky {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Size hints of one child; a negative value leaves that hint to the default.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

// A layout controller that takes part in layout while it is enabled.
class LayoutComponent : public Component, public LayoutController {
public:
    void OnEnable() override;
    void OnDisable() override;
};

struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};

class LayoutGroup : public LayoutComponent {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // What the group's content needs along an axis (0 horizontal, 1 vertical), padding included.
    virtual LayoutSizes ContentSizes(int axis) const = 0;
    // The hints of any rectangle: a layout element's values over a nested group's needs over zero.
    static LayoutSizes ElementSizes(const RectTransform& rect, int axis);

protected:
    RectTransform* Self() const { return GetComponent<RectTransform>(); }
    std::vector<RectTransform*> LayoutChildren() const;
    float AlignmentOnAxis(int axis) const;
    float StartOffset(int axis, float requiredWithoutPadding) const;
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, std::optional<float> size);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool childControlWidth = false, childControlHeight = false;

    LayoutSizes ContentSizes(int axis) const override;
    void SetLayout() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_vertical(vertical) {}

private:
    LayoutSizes ChildSizes(const RectTransform& child, int axis) const;
    bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
    void LayAlong(int axis);
    bool m_vertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    LayoutSizes ContentSizes(int axis) const override;
    void SetLayout() override;

private:
    // Cells that fit along an axis of the group's rectangle (at least 1).
    int FittingCells(int axis) const;
};

// Sizes its rectangle to what its content needs (its layout group's or element's hints).
class ContentSizeFitter : public LayoutComponent {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout() override;
    int LayoutPhase() const override { return 0; }
};

class AspectRatioFitter : public LayoutComponent {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1.0f; // width / height

    void SetLayout() override;
    int LayoutPhase() const override { return 0; }
};

} // namespace sky
