/*
 * Checks a new box size before storing it, and turns the size and offset into a single box when
 * the shapes are built.
 */
#include "Engine/Physics2D/BoxCollider2D.h"

#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/Physics2D/ShapeSet2D.h"
#include "Engine/Physics2D/CheckedField.h"

namespace Engine {

void BoxCollider2D::SetSize(glm::vec2 size) {
    // The test is a negated `>=` so that NaN, which fails every comparison, is refused along with
    // negatives.
    if (!(size.x >= 0 && size.y >= 0) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
        Debug::LogError("BoxCollider2D: size must be finite and at least 0 on both axes");
        return;
    }
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::VisitFields(FieldVisitor& v) {
    Collider2D::VisitFields(v);
    CheckedField(v, "size", size_, [this](glm::vec2 s) { SetSize(s); });
}

void BoxCollider2D::BuildShapes(const Affine2D& toBody, ShapeSet2D& out) const { out.AddBox(toBody, offset(), size_); }

} // namespace Engine
