/*
 * Lays children out in equal cells, wrapping to a new row after a number of columns that depends
 * on the constraint. Apply and PreferredSize both collect the children first, ask Columns for that
 * number and derive the rows from it, so measuring and placing follow the same arithmetic. Padding
 * comes off the rectangle's width before columns are fitted.
 */
#include "Engine/UI/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "Engine/Resources/FieldVisitor.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {
namespace {
struct ConstraintEntry {
    GridConstraint value;
    const char* name;
};
constexpr ConstraintEntry kConstraints[] = {{GridConstraint::Flexible, "Flexible"},
                                            {GridConstraint::FixedColumnCount, "FixedColumnCount"},
                                            {GridConstraint::FixedRowCount, "FixedRowCount"}};
} // namespace

int GridLayoutGroup::Columns(float innerWidth, int count) const {
    if (count <= 0) return 1;
    switch (constraint) {
        case GridConstraint::FixedColumnCount: return std::max(1, constraintCount);
        case GridConstraint::FixedRowCount: {
            const int rows = std::max(1, constraintCount);
            // Rounds up so that the children fit in the rows asked for: 7 children in 3 rows give
            // (7 + 2) / 3 = 3 columns.
            return std::max(1, (count + rows - 1) / rows);
        }
        case GridConstraint::Flexible:
            break;
    }
    const float step = cellSize.x + spacing.x;
    // n cells need only n - 1 gaps, so one spacing is added to the width: 320 wide with cells of
    // 100 and spacing 10 gives 330 / 110 = 3. The small epsilon keeps rounding from losing a
    // column that fits exactly.
    const int fit = step > 0 ? static_cast<int>(std::floor((innerWidth + spacing.x + 1e-3f) / step)) : 1;
    return std::clamp(fit, 1, count);
}

glm::vec2 GridLayoutGroup::PreferredSize() {
    CollectChildren();
    const int n = static_cast<int>(children_.size());
    RectTransform* rt = self();
    const float innerW = rt ? rt->rect().width - static_cast<float>(padding.left + padding.right) : 0.0f;
    const int cols = Columns(innerW, n);
    const int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    // A fixed column count may exceed the number of children, and empty columns must not add
    // width.
    const int usedCols = std::min(cols, n);
    return {static_cast<float>(padding.left + padding.right) + usedCols * cellSize.x + std::max(0, usedCols - 1) * spacing.x,
            static_cast<float>(padding.top + padding.bottom) + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

void GridLayoutGroup::Apply() {
    RectTransform* rt = self();
    if (!rt) return;
    CollectChildren();
    const int n = static_cast<int>(children_.size());
    if (n == 0) return;
    const Rect r = rt->rect();
    const glm::vec2 inner(r.width - static_cast<float>(padding.left + padding.right),
                          r.height - static_cast<float>(padding.top + padding.bottom));
    const int cols = Columns(inner.x, n);
    const int rows = (n + cols - 1) / cols;
    const int usedCols = std::min(cols, n);
    const glm::vec2 block(usedCols * cellSize.x + (usedCols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y);
    const glm::vec2 align = AlignmentFraction();
    // The block is aligned as a whole, so a short last row still begins at the first column.
    const glm::vec2 start = (inner - block) * align;
    for (int i = 0; i < n; ++i) {
        const int cx = i % cols, cy = i / cols;
        Place(children_[static_cast<size_t>(i)], static_cast<float>(padding.left) + start.x + cx * (cellSize.x + spacing.x),
              static_cast<float>(padding.top) + start.y + cy * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

void GridLayoutGroup::VisitFields(FieldVisitor& v) {
    LayoutGroup::VisitFields(v);
    v.Field("cellSize", cellSize);
    v.Field("spacing", spacing);
    v.Enum("constraint", constraint, kConstraints);
    v.Field("constraintCount", constraintCount);
}

} // namespace Engine
