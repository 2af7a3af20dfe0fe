/*
 * Describes a box by its unscaled size and center, and keeps the scaled half size of the last
 * build for nearest-point queries.
 */
#pragma once
#include "Engine/Physics3D/Collider.h"

namespace Engine {

class BoxCollider final : public Collider {
public:
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size);
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    void VisitFields(FieldVisitor& v) override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale, bool onBody) override;
    glm::vec3 localCenter() const override { return center_; }
    glm::vec3 ShapeClosestPoint(const glm::vec3& local) const override;

private:
    // Unscaled; the object's scale is applied in BuildShape, so half_ can differ from size_ / 2.
    glm::vec3 size_{1, 1, 1};
    glm::vec3 center_{0, 0, 0};
    glm::vec3 half_{0.5f, 0.5f, 0.5f};  // of the built shape
};

} // namespace Engine
