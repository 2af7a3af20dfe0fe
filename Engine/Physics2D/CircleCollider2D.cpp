/*
 * Checks a new radius before storing it, and turns the radius and offset into a single circle when
 * the shapes are built.
 */
#include "Engine/Physics2D/CircleCollider2D.h"

#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/Physics2D/ShapeSet2D.h"
#include "Engine/Physics2D/CheckedField.h"

namespace Engine {

void CircleCollider2D::SetRadius(float radius) {
    // NaN fails `>=`, so the negated test refuses it like a negative radius; isfinite is what
    // stops infinity.
    if (!(radius >= 0) || !std::isfinite(radius)) {
        Debug::LogError("CircleCollider2D: radius must be a finite number of at least 0, not " + std::to_string(radius));
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::VisitFields(FieldVisitor& v) {
    Collider2D::VisitFields(v);
    CheckedField(v, "radius", radius_, [this](float r) { SetRadius(r); });
}

void CircleCollider2D::BuildShapes(const Affine2D& toBody, ShapeSet2D& out) const { out.AddCircle(toBody, offset(), radius_); }

} // namespace Engine
