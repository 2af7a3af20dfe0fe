/*
 * Stores a polygon outline and hands it on as a single convex piece. SetPoints checks outlines set
 * by code and those VisitFields passes to its setter; BuildShapes relies on the limit kept there.
 */
#include "Engine/Physics2D/PolygonCollider2D.h"

#include <cmath>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Physics2D/ShapeSet2D.h"
#include "Engine/Physics2D/CheckedField.h"

namespace Engine {

bool PolygonCollider2D::SetPoints(const std::vector<glm::vec2>& points) {
    if (points.size() > static_cast<size_t>(kMaxPoints)) {
        Debug::LogError("PolygonCollider2D: at most " + std::to_string(kMaxPoints) + " points, not " +
                        std::to_string(points.size()));
        return false;
    }
    for (const glm::vec2& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            Debug::LogError("PolygonCollider2D: points must be finite");
            return false;
        }
    }
    points_ = points;
    ShapeChanged();
    return true;
}

void PolygonCollider2D::VisitFields(FieldVisitor& v) {
    Collider2D::VisitFields(v);
    CheckedField(v, "points", points_, [this](const std::vector<glm::vec2>& p) { SetPoints(p); });
}

// The count stays within kMaxPoints, so the fixed array holds it. The offset is added before
// toBody, so it goes through the same map as the points. SetPoints accepts fewer than 3 points,
// but AddPolygon then refuses them.
void PolygonCollider2D::BuildShapes(const Affine2D& toBody, ShapeSet2D& out) const {
    glm::vec2 local[kMaxPoints];
    const int n = static_cast<int>(points_.size());
    for (int i = 0; i < n; ++i) local[i] = points_[i] + offset();
    out.AddPolygon(toBody, local, n);
}

} // namespace Engine
