/*
 * Holds the settings shared by the colliders and ties their life cycle to the Physics2DWorld. A
 * setter stores its value and marks the collider, leaving the fixtures alone until a later sync.
 * Enabling adds the collider to the world; disabling and destroying both remove it, told apart by
 * the flag.
 */
#include "Engine/Physics2D/Collider2D.h"

#include <cmath>

#include <box2d/b2_fixture.h>

#include "Engine/Physics2D/CheckedField.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Physics2D/Physics2DWorld.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"

namespace Engine {
namespace {
uint64_t nextOrder = 0;
}

// Orders start at 1 and aren't reused, so comparing two of them tells which collider is older.
Collider2D::Collider2D() : order_(++nextOrder) {}

Collider2D::~Collider2D() {
    // A collider with nothing left in the world is destroyed without calling on the world at all.
    if (worldIndex_ >= 0 || ownBody_ || !fixtures_.empty()) Physics2DWorld::Get().RemoveCollider(this, true);
}

void Collider2D::SetOffset(glm::vec2 offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    ShapeChanged();
}

GameObject* Collider2D::bodyObject() const { return attached_ ? attached_->gameObject() : gameObject(); }

bool Collider2D::OverlapPoint(glm::vec2 point) const {
    Physics2DWorld::Get().Sync(false);
    // The fixtures live in scaled units, so the point is scaled to match.
    const b2Vec2 p(point.x * Physics2D::kLengthScale, point.y * Physics2D::kLengthScale);
    for (const b2Fixture* f : fixtures_) {
        if (f->TestPoint(p)) return true;
    }
    return false;
}

void Collider2D::VisitFields(FieldVisitor& v) {
    CheckedField(v, "offset", offset_, [this](glm::vec2 o) { SetOffset(o); });
    CheckedField(v, "isTrigger", isTrigger_, [this](bool t) { SetTrigger(t); });
}

void Collider2D::OnEnable() { Physics2DWorld::Get().AddCollider(this); }

void Collider2D::OnDisable() { Physics2DWorld::Get().RemoveCollider(this, false); }

void Collider2D::OnDestroy() { Physics2DWorld::Get().RemoveCollider(this, true); }

void Collider2D::ShapeChanged() {
    if (worldIndex_ >= 0) Physics2DWorld::Get().MarkCollider(this);
}

} // namespace Engine
