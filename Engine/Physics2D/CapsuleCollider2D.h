#pragma once
#include "Engine/Physics2D/Collider2D.h"

namespace Engine {

enum class CapsuleDirection2D { Vertical, Horizontal };

// A capsule of full size `size`: a box between two circles along its direction; when the
// length is not above the width it is one circle.
class CapsuleCollider2D final : public Collider2D {
public:
    glm::vec2 size() const { return size_; }
    // Refuses negative or non-finite sizes.
    void SetSize(glm::vec2 size);
    CapsuleDirection2D direction() const { return direction_; }
    void SetDirection(CapsuleDirection2D direction);
    void VisitFields(FieldVisitor& v) override;

protected:
    void BuildShapes(const Affine2D& toBody, ShapeSet2D& out) const override;

private:
    glm::vec2 size_{0.5f, 1};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

} // namespace Engine
