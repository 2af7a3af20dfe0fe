#pragma once
#include "Engine/Physics2D/Collider2D.h"

namespace Engine {

// A circle; under a non-uniform scale its radius follows the larger axis.
class CircleCollider2D final : public Collider2D {
public:
    float radius() const { return radius_; }
    // Refuses a negative or non-finite radius.
    void SetRadius(float radius);
    void VisitFields(FieldVisitor& v) override;

protected:
    void BuildShapes(const Affine2D& toBody, ShapeSet2D& out) const override;

private:
    float radius_ = 0.5f;
};

} // namespace Engine
