/*
 * Arranges the active children in a grid by writing their anchors, size and anchored position, and
 * can set its own height to hold the rows. Counting and placing share one walk over the children,
 * so both agree on the number of cells. Apply sets the height first, then reads the width and
 * places the children in it.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace fb {

namespace {
template <class F>
void ForEachCell(const Transform& t, F f) {
    // The index advances only for children that get a cell, so an inactive or plain child leaves
    // no gap.
    int index = 0;
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject& child = t.GetChild(i).gameObject();
        if (!child.activeSelf()) continue;
        if (auto* rt = child.GetComponent<RectTransform>()) f(*rt, index++);
    }
}
}  // namespace

int GridLayout::LaidOutChildCount() const {
    int n = 0;
    ForEachCell(transform(), [&](RectTransform&, int) { ++n; });
    return n;
}

float GridLayout::preferredHeight() const {
    int cols = std::max(1, columns);
    int n = LaidOutChildCount();
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows, and none give 0.
    int rows = (n + cols - 1) / cols;
    return padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayout::Apply() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    int cols = std::max(1, columns);
    if (fitHeight) self->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferredHeight());
    float width = self->rect().width;
    int n = LaidOutChildCount();
    // With UpperCenter, fewer children than columns are centred as a narrower block; a short last
    // row still starts at x0.
    int usedCols = std::min(cols, std::max(n, 1));
    float used = usedCols * cellSize.x + (usedCols - 1) * spacing.x;
    float inner = width - padding.left - padding.right;
    float x0 = padding.left + (childAlignment == Alignment::UpperCenter ? std::max(0.0f, (inner - used) * 0.5f) : 0.0f);
    ForEachCell(transform(), [&](RectTransform& rt, int i) {
        int row = i / cols, col = i % cols;
        Vector2 p = rt.pivot();
        // Cells hang from the top-left corner; the child's own pivot is kept, so a pressed
        // button still shrinks about its centre.
        rt.SetAnchors({0, 1}, {0, 1});
        rt.SetSizeDelta(cellSize);
        // With pivot 0.5 and 200-unit cells, the first child's pivot lands 100 right of x0 and 100
        // below the top padding.
        rt.SetAnchoredPosition({x0 + col * (cellSize.x + spacing.x) + p.x * cellSize.x,
                                -(padding.top + row * (cellSize.y + spacing.y)) - (1.0f - p.y) * cellSize.y});
    });
}

}  // namespace fb
