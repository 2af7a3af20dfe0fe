/*
 * Keeps a 2-D body's settings and mirrors them into its Box2D body while it has one. Setters store
 * the value first and forward it only when body_ is set, so they also work outside the world.
 * Velocity and pose getters prefer the live body and fall back to the stored velocity or the
 * transform. Enabling, disabling and destroying go through Physics2DWorld, which owns the world
 * state.
 */
#include "Engine/Physics2D/Rigidbody2D.h"

#include <cmath>
#include <string>

#include <box2d/b2_body.h>

#include "Engine/Core/Debug.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Physics2D/Physics2DWorld.h"
#include "Engine/Physics2D/CheckedField.h"
#include "Engine/Scene/GameObject.h"

namespace Engine {
namespace {
// World units times k give engine lengths; every length or velocity crossing to or from body_ must
// be converted.
constexpr float k = Physics2D::kLengthScale;
constexpr float kDegrees = 57.29577951308232f;

struct TypeName {
    RigidbodyType2D value;
    const char* name;
};
constexpr TypeName kTypes[] = {{RigidbodyType2D::Dynamic, "Dynamic"},
                               {RigidbodyType2D::Kinematic, "Kinematic"},
                               {RigidbodyType2D::Static, "Static"}};
} // namespace

Rigidbody2D::~Rigidbody2D() {
    // Either sign of registration is enough, so the world does not keep a pointer to a destroyed
    // component.
    if (body_ || worldIndex_ >= 0) Physics2DWorld::Get().RemoveBody(this, true);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == type_) return;
    type_ = type;
    if (body_) Physics2DWorld::Get().ApplyBodyType(this);
}

void Rigidbody2D::SetMass(float mass) {
    // Written as !(mass > 0) so that NaN, which fails every comparison, is refused along with zero
    // and negatives.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Debug::LogError("Rigidbody2D: mass must be a finite number above 0, not " + std::to_string(mass));
        return;
    }
    mass_ = mass;
    if (body_) Physics2DWorld::Get().UpdateMass(this);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!std::isfinite(scale)) return;
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (body_) {
        body_->SetFixedRotation(freeze);
        // Must follow SetFixedRotation, since Box2D recomputes the mass data from the fixtures
        // there when the flag changes.
        Physics2DWorld::Get().UpdateMass(this);
    }
}

glm::vec2 Rigidbody2D::velocity() const {
    if (body_) {
        const b2Vec2 v = body_->GetLinearVelocity();
        return {v.x / k, v.y / k};
    }
    return velocity_ / k;
}

void Rigidbody2D::SetVelocity(glm::vec2 velocity) {
    if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y)) return;
    // velocity_ is in engine units, so the getter divides by k on both of its paths.
    velocity_ = velocity * k;
    if (body_) body_->SetLinearVelocity(b2Vec2(velocity_.x, velocity_.y));
}

float Rigidbody2D::angularVelocity() const { return (body_ ? body_->GetAngularVelocity() : angularVelocity_) * kDegrees; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    // Stored in radians: 180 degrees per second becomes about 3.1416.
    angularVelocity_ = degreesPerSecond / kDegrees;
    if (body_) body_->SetAngularVelocity(angularVelocity_);
}

glm::vec2 Rigidbody2D::position() const {
    if (!body_) return glm::vec2(transform()->position());
    const b2Vec2 p = body_->GetPosition();
    return {p.x / k, p.y / k};
}

// Box2D does not wrap its angle, so a body turned by 7 radians reports about 401 degrees.
float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kDegrees : transform()->eulerAngles().z; }

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsEnabled() && body_->IsAwake(); }

void Rigidbody2D::VisitFields(FieldVisitor& v) {
    CheckedEnum(v, "bodyType", type_, kTypes, [this](RigidbodyType2D t) { SetBodyType(t); });
    CheckedField(v, "mass", mass_, [this](float m) { SetMass(m); });
    CheckedField(v, "gravityScale", gravityScale_, [this](float g) { SetGravityScale(g); });
    CheckedField(v, "freezeRotation", freezeRotation_, [this](bool f) { SetFreezeRotation(f); });
}

void Rigidbody2D::OnEnable() { Physics2DWorld::Get().AddBody(this); }

void Rigidbody2D::OnDisable() { Physics2DWorld::Get().RemoveBody(this, false); }

void Rigidbody2D::OnDestroy() { Physics2DWorld::Get().RemoveBody(this, true); }

} // namespace Engine
