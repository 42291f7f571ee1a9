/*
 * Computes sizes and positions for children in rows, columns and grids, and resizes rectangles to
 * fit content or an aspect ratio. Enabled controllers sit in the canvas system's layout list, and
 * each does its work in SetLayout. Size needs are gathered upwards: ContentSizes asks ElementSizes
 * about controlled children, which may call ContentSizes of a nested group. Placement then goes
 * downwards through SetChildAlongAxis, one axis at a time. Widths are settled before heights
 * because a flexible grid's height depends on its width.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/SceneObject.h"

#include <cmath>

namespace sky {

namespace {
RectTransform::Axis AxisOf(int axis) {
    return axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
}
} // namespace

// ---------------------------------------------------------------- LayoutGroup

void LayoutComponent::OnEnable() {
    // The cast selects the LayoutController base, whose address can differ from the component's
    // under multiple inheritance; OnDisable has to pass the same pointer.
    if (auto* s = CanvasSystem::Find()) CanvasSystem::Add(s->layouts, static_cast<LayoutController*>(this));
}

void LayoutComponent::OnDisable() {
    if (auto* s = CanvasSystem::Find())
        CanvasSystem::Remove(s->layouts, static_cast<LayoutController*>(this));
}

// The first enabled group on the object supplies the starting values, then an enabled
// LayoutElement replaces each one for which its hint is not negative. With neither, all sizes are
// zero.
LayoutSizes LayoutGroup::ElementSizes(const RectTransform& rect, int axis) {
    LayoutSizes s;
    for (auto* g : rect.sceneObject()->GetComponents<LayoutGroup>())
        if (g->enabled()) {
            s = g->ContentSizes(axis);
            break;
        }
    if (auto* e = rect.GetComponent<LayoutElement>(); e && e->enabled()) {
        float mn = axis == 0 ? e->minWidth : e->minHeight;
        float pr = axis == 0 ? e->preferredWidth : e->preferredHeight;
        float fl = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (mn >= 0) s.min = mn;
        if (pr >= 0) s.preferred = pr;
        if (fl >= 0) s.flexible = fl;
    }
    // An element may raise the minimum alone: group needs of 50 and 80 with minWidth 100 give a
    // minimum of 100, so preferred becomes 100 too.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

// Keeps the order of children(), which decides the order of placement. Inactive children and those
// ignoring layout take no space at all.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (auto* child : sceneObject()->children()) {
        if (!child->activeInHierarchy()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* e = child->GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

// Relies on the anchor values counting across three columns and then down the rows: value 5 gives
// 1.0 horizontally (5 % 3 = 2) and 0.5 vertically (5 / 3 = 1).
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Distance from the left or top edge to the content. With 200 available, 120 required, padding of
// 10 on both sides and centred alignment, the surplus is 60 and the result 10 + 30 = 40. If the
// content is too large the surplus is negative, so centred content sticks out on both sides.
float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    float paddingSum = axis == 0 ? padding.horizontal() : padding.vertical();
    float available = Self()->rect().size()[axis];
    float surplus = available - (requiredWithoutPadding + paddingSum);
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position,
                                    std::optional<float> size) {
    // Read before the anchors collapse to a point, because rect() depends on them.
    float s = size ? *size : child.rect().size()[axis];
    child.SetAnchors(Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f));
    Vector2 delta = child.sizeDelta();
    delta[axis] = s;
    child.SetSizeDelta(delta);
    Vector2 p = child.anchoredPosition();
    float pivot = child.pivot()[axis];
    // Position runs right and down from the top-left corner while y points up, so the vertical
    // case is negated and uses the part above the pivot. Position 10, size 40 and pivot 0.5 give
    // -10 - 20 = -30.
    p[axis] = axis == 0 ? position + s * pivot : -position - s * (1.0f - pivot);
    child.SetAnchoredPosition(p);
}

// ---------------------------------------------------------------- row and column

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis) const {
    LayoutSizes s;
    if (Controls(axis)) {
        s = ElementSizes(child, axis);
    } else {
        // An uncontrolled child counts with its present size as both minimum and preferred, so the
        // calculation cannot squeeze it.
        s.min = s.preferred = child.rect().size()[axis];
    }
    // Force-expand gives even an uncontrolled child a share of the surplus, but that widens its
    // cell, not the child.
    if (Expands(axis)) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::ContentSizes(int axis) const {
    float paddingSum = axis == 0 ? padding.horizontal() : padding.vertical();
    // True when the axis runs across the children: vertical for a row, horizontal for a column.
    // Across, the largest child counts; along, the children add up.
    bool cross = m_vertical != (axis == 1);
    LayoutSizes total{paddingSum, paddingSum, 0.0f};
    auto children = LayoutChildren();
    for (auto* child : children) {
        LayoutSizes c = ChildSizes(*child, axis);
        if (cross) {
            total.min = std::max(total.min, c.min + paddingSum);
            total.preferred = std::max(total.preferred, c.preferred + paddingSum);
            total.flexible = std::max(total.flexible, c.flexible);
        } else {
            total.min += c.min + spacing;
            total.preferred += c.preferred + spacing;
            total.flexible += c.flexible;
        }
    }
    // Every child added one spacing, but gaps lie only between children. Sizes 30 and 50 with
    // spacing 5 and padding 20 give 20 + 35 + 55 - 5 = 105. An empty group needs just its padding.
    if (!cross && !children.empty()) {
        total.min -= spacing;
        total.preferred -= spacing;
    }
    total.preferred = std::max(total.preferred, total.min);
    return total;
}

void HorizontalOrVerticalLayoutGroup::LayAlong(int axis) {
    float size = Self()->rect().size()[axis];
    bool control = Controls(axis);
    float alignment = AlignmentOnAxis(axis);
    bool cross = m_vertical != (axis == 1);
    float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
    auto children = LayoutChildren();
    if (cross) {
        for (auto* child : children) {
            LayoutSizes c = ChildSizes(*child, axis);
            // With inner 180, minimum 50 and preferred 100, a child gets 100, or the full 180 if
            // flexible. When inner is below the minimum, the minimum wins and the child overflows.
            float required = Mathf::Clamp(inner, c.min, c.flexible > 0 ? size : c.preferred);
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // The child keeps its size and is aligned inside its cell: a child of 100 in a
                // cell of 150, centred, moves by 25.
                float offsetInCell = (required - child->rect().size()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell, std::nullopt);
            }
        }
        return;
    }
    LayoutSizes total = ContentSizes(axis);
    float pos = axis == 0 ? padding.left : padding.top;
    float perFlexible = 0.0f;
    float surplus = size - total.preferred;
    if (surplus > 0) {
        // With nobody to take the surplus, the whole block is aligned instead. Padding is
        // subtracted because StartOffset adds it again.
        if (total.flexible == 0)
            pos =
                StartOffset(axis, total.preferred - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else
            perFlexible = surplus / total.flexible;
    }
    float minToPreferred = 0.0f;
    // Below the preferred total, children shrink together towards their minimums. Two children
    // with minimum 50 and preferred 100 in a size of 150 get a factor of 0.5, so 75 each. The test
    // avoids dividing by zero when both totals are equal.
    if (total.min != total.preferred)
        minToPreferred = Mathf::Clamp01((size - total.min) / (total.preferred - total.min));
    for (auto* child : children) {
        LayoutSizes c = ChildSizes(*child, axis);
        // When there is surplus the factor is 1 or minimum equals preferred, so flexible shares
        // come on top of the preferred size: a surplus of 100 over two children of flexible 1 adds
        // 50 to each.
        float childSize = Mathf::LerpUnclamped(c.min, c.preferred, minToPreferred) + c.flexible * perFlexible;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - child->rect().size()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell, std::nullopt);
        }
        pos += childSize + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    if (!Self()) return;
    // Width first, since a nested flexible grid works out its height from the width it has just
    // been given.
    LayAlong(0);
    LayAlong(1);
}

// ---------------------------------------------------------------- grid

int GridLayoutGroup::FittingCells(int axis) const {
    float size = Self()->rect().size()[axis];
    float paddingSum = axis == 0 ? padding.horizontal() : padding.vertical();
    float step = cellSize[axis] + spacing[axis];
    if (step <= 0) return 1;
    // n cells have n - 1 gaps, so one spacing is added before dividing: 320 wide with cells of 100
    // and spacing 10 gives 330 / 110 = 3. The 0.001 keeps rounding from losing a cell that fits
    // exactly.
    return std::max(1, Mathf::FloorToInt((size - paddingSum + spacing[axis] + 0.001f) / step));
}

LayoutSizes GridLayoutGroup::ContentSizes(int axis) const {
    int n = static_cast<int>(LayoutChildren().size());
    int cells = 1;
    int fixed = std::max(1, constraintCount);
    bool columns = axis == 0;
    if (constraint == (columns ? Constraint::FixedColumnCount : Constraint::FixedRowCount)) {
        cells = fixed;
    } else if (constraint != Constraint::Flexible) {
        // The other axis is the fixed one, so this one takes as many lines as the children fill: 7
        // children at 3 per line need 3.
        cells = Mathf::CeilToInt(n / static_cast<float>(fixed) - 0.001f);
    } else if (columns) {
        // A flexible grid asks for a roughly square width: 7 children give 3 columns. Its height
        // below follows from the columns that fit the current width.
        cells = Mathf::CeilToInt(std::sqrt(static_cast<float>(n)));
    } else {
        cells = Mathf::CeilToInt(n / static_cast<float>(FittingCells(0)));
    }
    // An empty grid still reports room for one cell.
    cells = std::max(cells, 1);
    float paddingSum = columns ? padding.horizontal() : padding.vertical();
    float size = paddingSum + (cellSize[axis] + spacing[axis]) * cells - spacing[axis];
    return {size, size, 0.0f};
}

void GridLayoutGroup::SetLayout() {
    if (!Self()) return;
    auto children = LayoutChildren();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    int fixed = std::max(1, constraintCount);
    int cols = 1, rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cols = fixed;
        rows = Mathf::CeilToInt(n / static_cast<float>(cols) - 0.001f);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = fixed;
        cols = Mathf::CeilToInt(n / static_cast<float>(rows) - 0.001f);
    } else {
        cols = FittingCells(0);
        rows = FittingCells(1);
    }
    int corner = static_cast<int>(startCorner);
    // Relies on the order of Corner: odd values are on the right, values from 2 up are at the
    // bottom.
    bool flipX = corner % 2 == 1, flipY = corner / 2 == 1;
    int perMainAxis, actualCols, actualRows;
    if (startAxis == Axis::Horizontal) {
        // perMainAxis says where a line wraps, while the actual counts cover the cells in use, so
        // alignment acts on the occupied block. Five children with 4 columns and 3 rows fitting
        // occupy 4 by 2.
        perMainAxis = cols;
        actualCols = Mathf::Clamp(cols, 1, n);
        actualRows = Mathf::Clamp(rows, 1, Mathf::CeilToInt(n / static_cast<float>(perMainAxis)));
    } else {
        perMainAxis = rows;
        actualRows = Mathf::Clamp(rows, 1, n);
        actualCols = Mathf::Clamp(cols, 1, Mathf::CeilToInt(n / static_cast<float>(perMainAxis)));
    }
    Vector2 required(actualCols * cellSize.x + (actualCols - 1) * spacing.x,
                     actualRows * cellSize.y + (actualRows - 1) * spacing.y);
    Vector2 start(StartOffset(0, required.x), StartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        int x = startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
        // Mirrors within the occupied block: with 4 columns in use, the first child goes to column
        // 3.
        if (flipX) x = actualCols - 1 - x;
        if (flipY) y = actualRows - 1 - y;
        SetChildAlongAxis(*children[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(*children[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

// ---------------------------------------------------------------- fitters

void ContentSizeFitter::SetLayout() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    // Width is applied before the height is asked for, so a flexible grid on this object counts
    // its columns from the new width.
    for (int axis = 0; axis < 2; ++axis) {
        FitMode fit = axis == 0 ? horizontalFit : verticalFit;
        if (fit == FitMode::Unconstrained) continue;
        LayoutSizes s = LayoutGroup::ElementSizes(*rt, axis);
        rt->SetSizeWithCurrentAnchors(AxisOf(axis), fit == FitMode::MinSize ? s.min : s.preferred);
    }
}

void AspectRatioFitter::SetLayout() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || aspectRatio <= 0.0f) return;
    Rect r = rt->rect();
    switch (aspectMode) {
    case AspectMode::None:
        return;
    case AspectMode::WidthControlsHeight:
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, r.width / aspectRatio);
        return;
    case AspectMode::HeightControlsWidth:
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, r.height * aspectRatio);
        return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent:
        break;
    }
    auto* parent = rt->parentRect();
    Vector2 p = parent ? parent->rect().size() : Vector2(0.0f);
    // With anchors stretched over the parent, the size delta is the difference from the parent's
    // size. For a 400 by 200 parent and ratio 1, fitting sets delta.x to -200 (200 by 200), and
    // enveloping sets delta.y to 200 (400 by 400).
    rt->SetAnchors(Vector2(0.0f), Vector2(1.0f));
    rt->SetAnchoredPosition(Vector2(0.0f));
    Vector2 delta(0.0f);
    // Fitting keeps the whole rectangle inside the parent; enveloping covers it.
    if ((p.y * aspectRatio < p.x) != (aspectMode == AspectMode::FitInParent))
        delta.y = p.x / aspectRatio - p.y;
    else
        delta.x = p.y * aspectRatio - p.x;
    rt->SetSizeDelta(delta);
}

} // namespace sky
