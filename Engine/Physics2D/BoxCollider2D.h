#pragma once
#include "Engine/Physics2D/Collider2D.h"

namespace Engine {

// An axis-aligned box of the object's space (full size), turned and scaled with it.
class BoxCollider2D final : public Collider2D {
public:
    glm::vec2 size() const { return size_; }
    // Refuses negative or non-finite sizes.
    void SetSize(glm::vec2 size);
    void VisitFields(FieldVisitor& v) override;

protected:
    void BuildShapes(const Affine2D& toBody, ShapeSet2D& out) const override;

private:
    glm::vec2 size_{1, 1};
};

} // namespace Engine
