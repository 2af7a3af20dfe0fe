#pragma once
#include <vector>

#include "Engine/Physics2D/Collider2D.h"

namespace Engine {

// One convex polygon of at most 8 points of the object's space (any winding; a concave outline
// becomes its convex hull).
class PolygonCollider2D final : public Collider2D {
public:
    static constexpr int kMaxPoints = 8;
    const std::vector<glm::vec2>& points() const { return points_; }
    // Refuses more than 8 points or non-finite ones, with a message, and keeps the old outline.
    bool SetPoints(const std::vector<glm::vec2>& points);
    void VisitFields(FieldVisitor& v) override;

protected:
    void BuildShapes(const Affine2D& toBody, ShapeSet2D& out) const override;

private:
    std::vector<glm::vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

} // namespace Engine
