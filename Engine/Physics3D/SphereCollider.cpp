/*
 * Builds a Bullet sphere from the radius and scale, and answers closest-point queries with the
 * radius of the last build.
 */
#include "Engine/Physics3D/SphereCollider.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "Engine/Physics3D/BulletMath.h"
#include "Engine/Resources/FieldVisitor.h"

namespace Engine {

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}
void SphereCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("radius", radius_);
    v.Field("center", center_);
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const glm::vec3& scale, bool) {
    // Radius 0.5 at scale (1, 3, 2) builds 1.5; a negative radius counts by its size.
    built_ = std::abs(radius_) * std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(built_);
}

glm::vec3 SphereCollider::ShapeClosestPoint(const glm::vec3& local) const {
    const float d = glm::length(local);
    // Inside points are their own answer, which also avoids dividing by zero at the centre.
    if (d <= built_) return local;
    return local * (built_ / d);
}

} // namespace Engine
