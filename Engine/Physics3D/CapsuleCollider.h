#pragma once
#include "Engine/Physics3D/Collider.h"

namespace Engine {

// A cylinder with half-sphere ends along one local axis (direction 0 x, 1 y, 2 z); height
// counts the ends. The radius follows the larger scale of the two other axes.
class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    void VisitFields(FieldVisitor& v) override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale, bool onBody) override;
    glm::vec3 localCenter() const override { return center_; }
    glm::vec3 ShapeClosestPoint(const glm::vec3& local) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
    glm::vec3 center_{0, 0, 0};
    float builtRadius_ = 0.5f;
    float builtHalfLine_ = 0.5f;  // half the length of the core segment
};

} // namespace Engine
