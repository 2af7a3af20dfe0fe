/*
 * Turns a body's settings and pushes into Bullet state. Velocities and axis locks are written to
 * the btRigidBody at once, while a change of mass or kinematic mode marks the body dirty and
 * notifies the world if the body is registered. Forces and moments gather in two pending sums and
 * are not handed to Bullet here. Velocity writes through the setters pass the freeze filters, so a
 * locked axis stays at zero.
 */
#include "Engine/Physics3D/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "Engine/Physics3D/BulletMath.h"
#include "Engine/Physics3D/PhysicsWorld3D.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"

namespace Engine {

using PhysicsMath::ToBt;
using PhysicsMath::ToGlm;

// The empty shape and unit inertia give Bullet a complete body before any collider is attached.
Rigidbody::Rigidbody() : empty_(std::make_unique<btEmptyShape>()) {
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, empty_.get(), btVector3(1, 1, 1));
    info.m_friction = 0.6f;
    info.m_restitution = 0;
    body_ = std::make_unique<btRigidBody>(info);
    // Without this flag Bullet would give the body the world's gravity on being added, whatever
    // useGravity_ says.
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    owner_.body = this;
    body_->setUserPointer(&owner_);
}

Rigidbody::~Rigidbody() {
    // The world lists bodies by raw pointer, so one still registered must leave before its memory
    // goes.
    if (registered_) PhysicsWorld3D::Get().RemoveBody(this);
}

void Rigidbody::OnEnable() { PhysicsWorld3D::Get().AddBody(this); }
void Rigidbody::OnDisable() { PhysicsWorld3D::Get().RemoveBody(this); }

void Rigidbody::SetMass(float mass) {
    // Bullet treats mass 0 as static, so SetMass(0) stores 1e-7 instead.
    mass_ = std::max(mass, 1e-7f);
    dirty_ = true;
    if (registered_) PhysicsWorld3D::Get().BodyChanged(this);
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    // The world's gravity serial starts at 1, so 0 marks this body's copy as out of date.
    gravitySerial_ = 0;
    if (on) WakeUp();
}

void Rigidbody::SetIsKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    dirty_ = true;
    if (registered_) PhysicsWorld3D::Get().BodyChanged(this);
}

void Rigidbody::SetKinematicStaticContacts(bool on) {
    if (kinematicStaticContacts_ == on) return;
    kinematicStaticContacts_ = on;
    dirty_ = true;
    if (registered_) PhysicsWorld3D::Get().BodyChanged(this);
}

void Rigidbody::SetConstraints(uint32_t constraints) {
    // Bits outside the six axes are dropped: 3 becomes 2, which is FreezePositionX.
    constraints_ = constraints & FreezeAll;
    ApplyFactors();
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    maxAngularVelocity_ = std::max(radiansPerSecond, 0.0f);
    // Applies a lowered limit to the present spin: 10 rad/s under a new limit of 5 is halved.
    body_->setAngularVelocity(ToBt(CapAngular(angularVelocity())));
}

void Rigidbody::ApplyFactors() {
    const auto axis = [this](uint32_t bit) { return (constraints_ & bit) ? 0.0f : 1.0f; };
    body_->setLinearFactor(btVector3(axis(FreezePositionX), axis(FreezePositionY), axis(FreezePositionZ)));
    body_->setAngularFactor(btVector3(axis(FreezeRotationX), axis(FreezeRotationY), axis(FreezeRotationZ)));
    // The factors scale later forces and impulses but leave existing velocity alone, so motion
    // along a newly frozen axis has to be cleared here.
    body_->setLinearVelocity(ToBt(FreezeLinear(velocity())));
    body_->setAngularVelocity(ToBt(FreezeAngular(angularVelocity())));
}

glm::vec3 Rigidbody::FreezeLinear(glm::vec3 v) const {
    if (constraints_ & FreezePositionX) v.x = 0;
    if (constraints_ & FreezePositionY) v.y = 0;
    if (constraints_ & FreezePositionZ) v.z = 0;
    return v;
}

glm::vec3 Rigidbody::FreezeAngular(glm::vec3 w) const {
    if (constraints_ & FreezeRotationX) w.x = 0;
    if (constraints_ & FreezeRotationY) w.y = 0;
    if (constraints_ & FreezeRotationZ) w.z = 0;
    return w;
}

glm::vec3 Rigidbody::CapAngular(glm::vec3 w) const {
    const float len = glm::length(w);
    if (!(len > maxAngularVelocity_)) return w;  // also lets a NaN through to be cleared below
    // Scaling the whole vector keeps the spin axis: (6, 8, 0) has length 10, so a cap of 7 gives
    // (4.2, 5.6, 0).
    return w * (maxAngularVelocity_ / len);
}

glm::vec3 Rigidbody::velocity() const { return ToGlm(body_->getLinearVelocity()); }
glm::vec3 Rigidbody::angularVelocity() const { return ToGlm(body_->getAngularVelocity()); }
glm::vec3 Rigidbody::position() const { return ToGlm(body_->getWorldTransform().getOrigin()); }

void Rigidbody::SetVelocity(const glm::vec3& v) {
    body_->setLinearVelocity(ToBt(FreezeLinear(v)));
    WakeUp();
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    // Freezing first keeps a locked axis from using up the cap: with X frozen, (100, 3, 0) becomes
    // (0, 3, 0) and passes a cap of 7 unchanged.
    glm::vec3 capped = CapAngular(FreezeAngular(w));
    // An infinite component turns into NaN in the cap (infinity times 0), so the test comes after
    // it and drops the whole spin.
    if (!std::isfinite(capped.x) || !std::isfinite(capped.y) || !std::isfinite(capped.z)) capped = glm::vec3(0);
    body_->setAngularVelocity(ToBt(capped));
    WakeUp();
}

// A body that merely wants to deactivate still counts as awake.
bool Rigidbody::IsSleeping() const { return body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
    // Activation also restarts Bullet's deactivation timer.
    if (inWorld_ && !isKinematic_) body_->activate(true);
}

void Rigidbody::Pending::Add(const glm::vec3& v, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force: force += v; break;
    case ForceMode::Acceleration: acceleration += v; break;
    case ForceMode::Impulse: impulse += v; break;
    case ForceMode::VelocityChange: velocityChange += v; break;
    }
    // Set even when v is zero or the sums cancel out.
    any = true;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic_) return;
    linear_.Add(force, mode);
    WakeUp();
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    if (isKinematic_) return;
    AddForce(force, mode);
    // The moment is arm cross force, with the arm taken from the object's origin: arm (1, 0, 0)
    // and force (0, 2, 0) give (0, 0, 2).
    angular_.Add(glm::cross(position - transform()->position(), force), mode);
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& centre, float radius, float upward, ForceMode mode) {
    if (isKinematic_) return;
    // Brings solid_ and triggers_ up to date before they are read below.
    PhysicsWorld3D::Get().SyncStructure();
    // The nearest point of the body's solid colliders (its triggers when it has none).
    const std::vector<Collider*>& shapes = solid_.empty() ? triggers_ : solid_;
    // With no colliders at all, the object's origin serves as the point pushed.
    glm::vec3 p = transform()->position();
    float best = std::numeric_limits<float>::infinity();
    for (Collider* c : shapes) {
        const glm::vec3 q = c->ClosestPoint(centre);
        const float d = glm::length(q - centre);
        if (d < best) {
            best = d;
            p = q;
        }
    }
    const float d = glm::length(p - centre);
    if (radius > 0 && d > radius) return;
    // With radius 4 and d = 1 the push keeps 0.75 of its strength; at d = 4 it reaches 0.
    const float factor = radius > 0 ? 1.0f - d / radius : 1.0f;
    // Lowering the centre tilts the push upward without changing the falloff, which was measured
    // from the true centre.
    const glm::vec3 dir = p - (centre - glm::vec3(0, upward, 0));
    const float len = glm::length(dir);
    // Catches p lying on the lowered centre, and NaN or infinite input, before the division.
    if (!(len > 0) || !std::isfinite(len)) return;
    AddForceAtPosition(dir * (force * factor / len), p, mode);
}

void Rigidbody::VisitFields(FieldVisitor& v) {
    v.Field("mass", mass_);
    v.Field("drag", drag_);
    v.Field("angularDrag", angularDrag_);
    v.Field("useGravity", useGravity_);
    v.Field("isKinematic", isKinematic_);
    v.Field("kinematicStaticContacts", kinematicStaticContacts_);
    v.Field("maxAngularVelocity", maxAngularVelocity_);
    // Constraints travel as one flag per axis.
    static constexpr struct {
        const char* name;
        uint32_t bit;
    } kFlags[] = {{"freezePositionX", FreezePositionX}, {"freezePositionY", FreezePositionY},
                  {"freezePositionZ", FreezePositionZ}, {"freezeRotationX", FreezeRotationX},
                  {"freezeRotationY", FreezeRotationY}, {"freezeRotationZ", FreezeRotationZ}};
    for (const auto& f : kFlags) {
        // The visitor takes the flag by reference and may change it, so the bit is written back
        // either way.
        bool on = (constraints_ & f.bit) != 0;
        v.Field(f.name, on);
        constraints_ = on ? (constraints_ | f.bit) : (constraints_ & ~f.bit);
    }
    // Visited fields can be written without going through the setters, so the mass floor, the
    // rebuild mark and the axis locks are applied again here.
    mass_ = std::max(mass_, 1e-7f);
    dirty_ = true;
    ApplyFactors();
}

} // namespace Engine
