/*
 * Describes a sphere by radius and centre, and keeps the scaled radius so that point queries match
 * the built shape.
 */
#pragma once
#include "Engine/Physics3D/Collider.h"

namespace Engine {

// Scaled by the largest axis of the lossy scale.
class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    void VisitFields(FieldVisitor& v) override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale, bool onBody) override;
    glm::vec3 localCenter() const override { return center_; }
    glm::vec3 ShapeClosestPoint(const glm::vec3& local) const override;

private:
    float radius_ = 0.5f;
    glm::vec3 center_{0, 0, 0};
    // Set by BuildShape with scale applied; after SetRadius it holds the old size until the next
    // build.
    float built_ = 0.5f;
};

} // namespace Engine
