/*
 * Checks and stores a capsule's size and direction, marks the shape as changed, and builds the
 * capsule from a box and two circles, or from one circle when it is too short.
 */
#include "Engine/Physics2D/CapsuleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/Physics2D/ShapeSet2D.h"
#include "Engine/Physics2D/CheckedField.h"

namespace Engine {
namespace {
struct DirectionName {
    CapsuleDirection2D value;
    const char* name;
};
// A new direction needs an entry here, since VisitFields passes this table as the enum's names.
constexpr DirectionName kDirections[] = {{CapsuleDirection2D::Vertical, "Vertical"},
                                         {CapsuleDirection2D::Horizontal, "Horizontal"}};
} // namespace

void CapsuleCollider2D::SetSize(glm::vec2 size) {
    if (!(size.x >= 0 && size.y >= 0) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
        Debug::LogError("CapsuleCollider2D: size must be finite and at least 0 on both axes");
        return;
    }
    size_ = size;
    ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
    direction_ = direction;
    ShapeChanged();
}

void CapsuleCollider2D::VisitFields(FieldVisitor& v) {
    Collider2D::VisitFields(v);
    CheckedField(v, "size", size_, [this](glm::vec2 s) { SetSize(s); });
    CheckedEnum(v, "direction", direction_, kDirections, [this](CapsuleDirection2D d) { SetDirection(d); });
}

void CapsuleCollider2D::BuildShapes(const Affine2D& toBody, ShapeSet2D& out) const {
    const bool vertical = direction_ == CapsuleDirection2D::Vertical;
    const float width = vertical ? size_.x : size_.y;
    const float length = vertical ? size_.y : size_.x;
    const glm::vec2 c = offset();
    // The circles' radius follows the scale across the capsule, not the larger axis.
    const glm::vec2 across = vertical ? toBody.c0 : toBody.c1;
    // Example for a vertical capsule: with an across scale of 1 and an along scale of 3,
    // `circleScale` is 1/3, so the helper's growth by 3 brings the circles back to the box's half
    // width.
    const float acrossScale = std::hypot(across.x, across.y);
    const float alongScale = vertical ? std::hypot(toBody.c1.x, toBody.c1.y) : std::hypot(toBody.c0.x, toBody.c0.y);
    const float r = 0.5f * width;
    // The circle helper grows radii by the larger axis; hand it a map with equal axes.
    const float circleScale = acrossScale > 0 && alongScale > 0 ? acrossScale / std::max(acrossScale, alongScale) : 1.0f;
    // `half` below would be zero or negative here, leaving no box between the circles.
    if (length <= width) {
        out.AddCircle(toBody, c, 0.5f * std::min(width, length) * circleScale);
        return;
    }
    // The circles' centres sit one radius inside the ends. The default size of 0.5 by 1 gives r =
    // 0.25 and half = 0.25, so each end reaches 0.25 + 0.25 = 0.5, half the length.
    const float half = 0.5f * length - r;
    const glm::vec2 axis = vertical ? glm::vec2(0, half) : glm::vec2(half, 0);
    out.AddBox(toBody, c, vertical ? glm::vec2(width, 2 * half) : glm::vec2(2 * half, width));
    out.AddCircle(toBody, c + axis, r * circleScale);
    out.AddCircle(toBody, c - axis, r * circleScale);
}

} // namespace Engine
