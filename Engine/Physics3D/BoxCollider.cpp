/*
 * Builds a Bullet box from a size and center, and answers nearest-point queries from the half size
 * of the last build.
 */
#include "Engine/Physics3D/BoxCollider.h"

#include <algorithm>

#include "Engine/Physics3D/BulletMath.h"
#include "Engine/Resources/FieldVisitor.h"

namespace Engine {

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    ShapeChanged();
}
void BoxCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("size", size_);
    v.Field("center", center_);
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& scale, bool) {
    // The absolute value lets a negative size build the same box as a positive one.
    half_ = glm::abs(size_ * scale) * 0.5f;
    auto box = std::make_unique<btBoxShape>(PhysicsMath::ToBt(half_));
    // Bullet keeps its margin inside the box; a thin box needs a thinner one.
    const float thinnest = std::min({half_.x, half_.y, half_.z});
    // A half size of 0.1 gives a margin of 0.02; from 0.2 up it stays 0.04.
    box->setMargin(std::clamp(thinnest * 0.2f, 0.0f, 0.04f));
    return box;
}

glm::vec3 BoxCollider::ShapeClosestPoint(const glm::vec3& local) const { return glm::clamp(local, -half_, half_); }

} // namespace Engine
