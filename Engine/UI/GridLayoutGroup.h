#pragma once
#include "Engine/UI/LayoutGroup.h"

namespace Engine {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Children in cells of one size, filled row by row from the upper left.
class GridLayoutGroup : public LayoutGroup {
public:
    glm::vec2 cellSize{100, 100};
    glm::vec2 spacing{0, 0};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void Apply() override;
    glm::vec2 PreferredSize() override;
    void VisitFields(FieldVisitor& v) override;

private:
    int Columns(float innerWidth, int count) const;
};

} // namespace Engine
