/*
 * Builds a Bullet capsule along a chosen axis and keeps its scaled radius and core segment, from
 * which ShapeClosestPoint works without asking Bullet.
 */
#include "Engine/Physics3D/CapsuleCollider.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "Engine/Physics3D/BulletMath.h"
#include "Engine/Resources/FieldVisitor.h"

namespace Engine {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}
void CapsuleCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("radius", radius_);
    v.Field("height", height_);
    v.Field("direction", direction_);
    v.Field("center", center_);
    // A visited value may be out of range, and direction_ is used as a vector index.
    direction_ = std::clamp(direction_, 0, 2);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const glm::vec3& scale, bool) {
    const int a = direction_;
    const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    builtRadius_ = std::abs(radius_) * across;
    // Bullet wants the length without the ends. Radius 0.5 and height 2 at scale 1 give a half
    // line of 0.5; a height below the diameter gives 0, a sphere.
    builtHalfLine_ = std::max(0.0f, std::abs(height_) * scale[a] * 0.5f - builtRadius_);
    const float line = builtHalfLine_ * 2;
    if (a == 0) return std::make_unique<btCapsuleShapeX>(builtRadius_, line);
    if (a == 2) return std::make_unique<btCapsuleShapeZ>(builtRadius_, line);
    return std::make_unique<btCapsuleShape>(builtRadius_, line);
}

glm::vec3 CapsuleCollider::ShapeClosestPoint(const glm::vec3& local) const {
    glm::vec3 core(0, 0, 0);
    core[direction_] = std::clamp(local[direction_], -builtHalfLine_, builtHalfLine_);
    const glm::vec3 off = local - core;
    const float d = glm::length(off);
    // Also covers d = 0, so the division below cannot be by zero.
    if (d <= builtRadius_) return local;
    return core + off * (builtRadius_ / d);
}

} // namespace Engine
