/*
 * Links a collider component to PhysicsWorld3D and answers queries on its shape. Changes only set
 * dirty flags and notify the world; the shape is built later, by the world or by EnsureShape.
 * Queries therefore call EnsureShape first, then convert between world space and the shape's
 * frame.
 */
#include "Engine/Physics3D/Collider.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <glm/common.hpp>

#include "Engine/Physics3D/BulletMath.h"
#include "Engine/Physics3D/PhysicsWorld3D.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"

namespace Engine {

using PhysicsMath::ToBt;
using PhysicsMath::ToGlm;

Collider::Collider() = default;

Collider::~Collider() {
    if (registered_) PhysicsWorld3D::Get().RemoveCollider(this);
}

void Collider::SetIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    // The collider may now need a different home: part of a body's compound or an object of its
    // own.
    homeDirty_ = true;
    if (registered_) PhysicsWorld3D::Get().ColliderChanged(this);
}

void Collider::VisitFields(FieldVisitor& v) {
    v.Field("isTrigger", isTrigger_);
    v.Field("renewContactsOnRebuild", renewContactsOnRebuild_);
}

void Collider::OnEnable() { PhysicsWorld3D::Get().AddCollider(this); }
void Collider::OnDisable() { PhysicsWorld3D::Get().RemoveCollider(this); }

// Does not build at once, so several changes in a row can share one rebuild.
void Collider::ShapeChanged() {
    shapeDirty_ = true;
    if (registered_) PhysicsWorld3D::Get().ColliderChanged(this);
}

glm::vec3 Collider::absLossyScale() const { return glm::abs(transform()->lossyScale()); }

// Carries no scale, because BuildShape has already put it into the shape; scaling here would apply
// it twice.
btTransform Collider::Frame() const {
    const Transform* t = transform();
    return PhysicsMath::Pose(t->TransformPoint(localCenter()), t->rotation());
}

void Collider::EnsureShape() {
    const glm::vec3 scale = absLossyScale();
    const bool onBody = body_ != nullptr && !isTrigger_;
    // The scale is compared as well, since a change in the transform does not pass through
    // ShapeChanged.
    if (shape_ && !shapeDirty_ && scale == builtScale_) return;
    if (registered_) {
        // The world owns the Bullet objects made from the shape: let it rebuild them.
        PhysicsWorld3D::Get().Sync();
        if (shape_) return;
    }
    shape_ = BuildShape(scale, onBody);
    // Lets code that holds only the Bullet shape find its collider.
    shape_->setUserPointer(this);
    builtScale_ = scale;
    shapeDirty_ = false;
}

glm::vec3 Collider::ShapeClosestPoint(const glm::vec3& local) const {
    const auto* convex = dynamic_cast<const btConvexShape*>(shape_.get());
    if (!convex) return local;
    btGjkEpaSolver2::sResults res;
    btTransform identity;
    identity.setIdentity();
    const btScalar d = btGjkEpaSolver2::SignedDistance(ToBt(local), 0, convex, identity, res);
    // Zero or negative means the point is on or in the shape, so it is its own nearest point.
    if (d <= 0) return local;
    return ToGlm(res.witnesses[0]);
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& p) const {
    const_cast<Collider*>(this)->EnsureShape();
    const btTransform frame = Frame();
    const glm::vec3 local = ToGlm(frame.invXform(ToBt(p)));
    const glm::vec3 q = ShapeClosestPoint(local);
    // Returns the caller's exact point, without the rounding of a trip through the frame and back.
    if (q == local) return p;
    return ToGlm(frame * ToBt(q));
}

Bounds Collider::bounds() const {
    const_cast<Collider*>(this)->EnsureShape();
    btVector3 lo, hi;
    // The box is taken around the posed shape, so it grows as a long shape turns off the axes.
    shape_->getAabb(Frame(), lo, hi);
    Bounds box;
    box.SetMinMax(ToGlm(lo), ToGlm(hi));
    return box;
}

} // namespace Engine
