/*
 * Mirrors the scene's rigidbodies and colliders into a Box2D world and carries the simulated
 * motion back to their transforms. Adding or changing a component only marks it pending; Sync
 * later enables pending bodies, pulls moved poses, checks the colliders and rebuilds the pending
 * ones, in that order. Step runs Sync, the Box2D step and WriteBack. Three marks on the components
 * steer this: worldIndex_ is at least 0 while an item is in the world's list, pending_ while it
 * waits in a pending list, and seenChange_ holds the transform change count last dealt with.
 */
#include "Engine/Physics2D/Physics2DWorld.h"

#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <glm/gtc/quaternion.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/LayerMask.h"

namespace Engine {
namespace {

constexpr float k = Physics2D::kLengthScale;
constexpr float kRadians = 0.017453292519943295f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Position in engine units, angle in radians.
struct Pose {
    b2Vec2 p;
    float angle;
};

bool Planar(const glm::quat& q) { return std::abs(q.x) < 1e-7f && std::abs(q.y) < 1e-7f; }

// The body frame of a transform: world position and the turn about z, without scale.
Pose PoseOf(const Transform* t) {
    const glm::vec3 pos = t->position();
    const glm::quat q = t->rotation();
    // For a pure turn about z the quaternion is (cos a/2, 0, 0, sin a/2), so a quarter turn with z
    // = w = 0.7071 gives 2 * 0.7854 = 1.5708. A tilted transform goes through Euler angles, which
    // are in degrees.
    const float angle = Planar(q) ? 2.0f * std::atan2(q.z, q.w) : Transform::ToEuler(q).z * kRadians;
    return {b2Vec2(pos.x * k, pos.y * k), angle};
}

// Compares exactly: an untouched transform yields the same floats again, and even a tiny real move
// has to reach the body.
bool SamePose(const b2Body* body, const Pose& pose) {
    return body->GetPosition() == pose.p && body->GetAngle() == pose.angle;
}

// The columns are the turned x and y axes, each times its scale, with z dropped. A quarter turn
// with scale (2, 3) gives the columns (0, 2) and (-3, 0).
Affine2D LocalMap(const Transform* t) {
    const glm::mat3 m = glm::mat3_cast(t->localRotation());
    const glm::vec3 s = t->localScale();
    const glm::vec3 p = t->localPosition();
    return {glm::vec2(m[0]) * s.x, glm::vec2(m[1]) * s.y, glm::vec2(p)};
}

// The collider's space in its body's frame (engine units): the local poses from the collider up
// to the body's object, then the body's own scale. Moving or turning the body leaves it alone.
Affine2D MapToBody(const Transform* collider, const Transform* body) {
    Affine2D map;
    // Each parent multiplies from the left, so a point passes through the collider's own pose
    // first. With the collider on the body's object the loop does nothing and only the scale
    // applies: x = 0.5 under a scale of 2 becomes 0.5 * 2 * 5 = 5.
    for (const Transform* t = collider; t && t != body; t = t->parent()) map = LocalMap(t) * map;
    const glm::vec3 s = body->lossyScale();
    return Affine2D::Scale(s.x * k, s.y * k) * map;
}

b2BodyType EngineType(RigidbodyType2D t) {
    switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
    }
}

bool Matches(b2Fixture* f, const ShapeSet2D::Shape& s) {
    return s.circle ? f->GetType() == b2Shape::e_circle : f->GetType() == b2Shape::e_polygon;
}

// Fills only the shape that fits the piece and leaves the other untouched, so a caller may pass a
// spare for it. Set builds the convex hull of the points with its normals and centroid.
void Shape(const ShapeSet2D::Shape& s, b2CircleShape& circle, b2PolygonShape& polygon) {
    if (s.circle) {
        circle.m_p.Set(s.center.x, s.center.y);
        circle.m_radius = s.radius;
        return;
    }
    b2Vec2 pts[ShapeSet2D::kMaxVertices];
    for (int i = 0; i < s.count; ++i) pts[i].Set(s.points[i].x, s.points[i].y);
    polygon.Set(pts, s.count);
}

} // namespace

Physics2DWorld& Physics2DWorld::Get() {
    // Never destroyed: components freed by other statics at exit still reach it.
    static Physics2DWorld* world = new Physics2DWorld();
    return *world;
}

Physics2DWorld::Physics2DWorld() : serialProbe_(GameObject::CreateTemplate("Physics2D serial probe")) {
    for (uint32_t& row : matrix_) row = ~0u;
    Runtime& rt = Runtime::Get();
    rt.onPhysicsStep.Add(HandlerKey{this, 1}, [this] { Step(); });
    // Contacts queued during the step go out on a hook of their own, apart from the stepping.
    rt.onContactDispatch.Add(HandlerKey{this, 2}, [this] { DispatchContacts(); });
}

// The pointer is stored by RebuildCollider when it creates the fixture.
Collider2D* Physics2DWorld::ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

void Physics2DWorld::EnsureWorld() {
    // A world left without bodies starts afresh: its trees and pair order then depend only on
    // what is built from here, so the same scene steps the same way every time.
    if (world_ && world_->GetBodyCount() > 0) return;
    // Freeing the old world is possible only because it has no bodies: no body or fixture pointer
    // in a component can refer to it. Disabled bodies still count as bodies. Gravity, listener and
    // filter belong to the b2World and must be set again on the new one.
    world_ = std::make_unique<b2World>(b2Vec2(gravity_.x * k, gravity_.y * k));
    world_->SetContactListener(&contacts_);
    world_->SetContactFilter(this);
}

// Remembered even without a world, for EnsureWorld to apply. Acceleration scales like length, so
// -9.81 becomes -49.05 inside the engine.
void Physics2DWorld::SetGravity(glm::vec2 g) {
    gravity_ = g;
    if (world_) world_->SetGravity(b2Vec2(g.x * k, g.y * k));
}

void Physics2DWorld::SetLayerMask(int layer, uint32_t mask) {
    if (layer < 0 || layer >= 32) return;
    matrix_[layer] = mask;
    // Copies the row into the matching column to keep the matrix symmetric, which lets
    // ShouldCollide look up just one direction. If the mask for layer 3 lacks bit 5, row 5 loses
    // bit 3.
    for (int other = 0; other < 32; ++other) {
        const uint32_t bit = 1u << layer;
        matrix_[other] = (mask >> other) & 1u ? matrix_[other] | bit : matrix_[other] & ~bit;
    }
    // Box2D remembers earlier filter decisions for existing pairs; without this, touching
    // colliders would go on by the old matrix.
    RefilterAll();
}

void Physics2DWorld::RefilterAll() {
    for (Collider2D* c : colliders_) {
        for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
}

bool Physics2DWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const Collider2D* ca = ColliderOf(a);
    const Collider2D* cb = ColliderOf(b);
    if (!ca || !cb) return false;
    // Uses the cached layers, which change only where Refilter or new fixtures follow, so a pair's
    // decision and its fixtures stay in agreement.
    return LayerMask::Contains(layerMask(ca->layer_), cb->layer_);
}

bool Physics2DWorld::Accepts(const Collider2D* c, uint32_t mask) const {
    if (!c || !c->isActiveAndEnabled() || (c->isTrigger() && !hitTriggers)) return false;
    const GameObject* go = c->gameObject();
    // Reads the live layer, not the cached layer_, so a query sees a layer change before the next
    // step has picked it up.
    return go->activeInHierarchy() && LayerMask::Contains(mask, go->layer());
}

// An index of -1 means not listed, which makes a second call for the same item harmless.
template <class T>
void Physics2DWorld::Enlist(std::vector<T*>& list, T* item) {
    if (item->worldIndex_ >= 0) return;
    item->worldIndex_ = static_cast<int>(list.size());
    list.push_back(item);
}

// Fills the gap with the last item, so removal takes constant time but does not keep the list's
// order: taking A out of A, B, C leaves C, B with C at index 0.
template <class T>
void Physics2DWorld::Delist(std::vector<T*>& list, T* item) {
    if (item->worldIndex_ < 0) return;
    T* last = list.back();
    list[item->worldIndex_] = last;
    last->worldIndex_ = item->worldIndex_;
    list.pop_back();
    // Written last, because the item may itself be the last one and has then just been given its
    // old index back.
    item->worldIndex_ = -1;
}

// Blanks the entry instead of erasing it, so that indices in the list do not shift; Sync skips
// null entries.
template <class T>
void Physics2DWorld::Forget(std::vector<T*>& pending, T* item) {
    if (!item->pending_) return;
    for (T*& p : pending) {
        if (p == item) p = nullptr;
    }
    item->pending_ = false;
}

// --- Bodies ---

void Physics2DWorld::AddBody(Rigidbody2D* rb) {
    // The engine body is made later by EnableBody. A body removed and added again before the next
    // sync is still pending, so it is not queued twice.
    Enlist(bodies_, rb);
    if (!rb->pending_) {
        rb->pending_ = true;
        pendingBodies_.push_back(rb);
    }
}

void Physics2DWorld::RemoveBody(Rigidbody2D* rb, bool destroying) {
    // Done first so that ResolveBody no longer finds this body for the colliders released below.
    Delist(bodies_, rb);
    // Its colliders that stay find their next body (an ancestor's, or a static one of their own).
    while (!rb->colliders_.empty()) {
        Collider2D* c = rb->colliders_.back();
        // Must precede Detach and the destruction of the body, which would free the fixtures while
        // the collider still lists them. Detach takes the collider off the list, and that ends the
        // loop.
        DestroyFixtures(c);
        Detach(c);
        if (c->worldIndex_ >= 0) MarkCollider(c);
    }
    // A body that is only leaving keeps its pending entry; Sync skips it because its index is -1.
    if (destroying) Forget(pendingBodies_, rb);
    if (!rb->body_) return;
    if (destroying) {
        world_->DestroyBody(rb->body_);
        rb->body_ = nullptr;
    } else {
        // Out of the world; its velocity stays for the next activation.
        rb->body_->SetEnabled(false);
    }
}

void Physics2DWorld::EnableBody(Rigidbody2D* rb) {
    const Pose pose = PoseOf(rb->transform());
    if (!rb->body_) {
        EnsureWorld();
        b2BodyDef def;
        def.type = EngineType(rb->type_);
        def.position = pose.p;
        def.angle = pose.angle;
        def.linearVelocity.Set(rb->velocity_.x, rb->velocity_.y);
        def.angularVelocity = rb->angularVelocity_;
        def.gravityScale = rb->gravityScale_;
        def.fixedRotation = rb->freezeRotation_;
        def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
        rb->body_ = world_->CreateBody(&def);
    } else {
        // The object may have moved while its body was out of the world.
        if (!SamePose(rb->body_, pose)) rb->body_->SetTransform(pose.p, pose.angle);
        rb->body_->SetEnabled(true);
        rb->body_->SetAwake(true);
    }
    rb->seenChange_ = rb->transform()->changeCount();
    // Colliders below may so far belong to an ancestor's body or to a static one of their own;
    // marking them makes each resolve its body again.
    MarkSubtree(rb->transform());
}

// Needs an existing body. SetType makes Box2D recompute the mass from the shapes, so the set mass
// has to be restored afterwards.
void Physics2DWorld::ApplyBodyType(Rigidbody2D* rb) {
    rb->body_->SetType(EngineType(rb->type_));
    UpdateMass(rb);
}

void Physics2DWorld::UpdateMass(Rigidbody2D* rb) {
    b2Body* body = rb->body_;
    if (!body || rb->type_ != RigidbodyType2D::Dynamic) return;
    // The shapes give the spread of the mass; the body's setting gives the amount.
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    // The moment of inertia grows in proportion to the mass: shapes with mass 4 and inertia 2 on a
    // body set to mass 1 give 2 * 1 / 4 = 0.5. Without any shape mass there is nothing to scale,
    // and the test avoids dividing by zero.
    if (md.mass > 0) md.I *= rb->mass_ / md.mass;
    md.mass = rb->mass_;
    body->SetMassData(&md);
}

// Goes down through nested bodies too; their colliders simply resolve to the same body again.
void Physics2DWorld::MarkSubtree(const Transform* t) {
    for (const auto& comp : t->gameObject()->components()) {
        if (auto* c = dynamic_cast<Collider2D*>(comp.get()); c && c->worldIndex_ >= 0) MarkCollider(c);
    }
    for (const Transform* child : t->children()) MarkSubtree(child);
}

// --- Colliders ---

void Physics2DWorld::AddCollider(Collider2D* c) {
    Enlist(colliders_, c);
    // Building waits for the sync, so a body added after its collider is still found in time.
    MarkCollider(c);
}

void Physics2DWorld::MarkCollider(Collider2D* c) {
    if (c->pending_) return;
    // One entry per collider. Sync clears the flag before rebuilding, so a collider marked during
    // the rebuild joins the end of the list again.
    c->pending_ = true;
    pendingColliders_.push_back(c);
}

void Physics2DWorld::RemoveCollider(Collider2D* c, bool destroying) {
    Delist(colliders_, c);
    if (destroying) Forget(pendingColliders_, c);
    DestroyFixtures(c);
    // Kept because Detach clears attached_, and the body left behind needs its inertia worked out
    // without these shapes.
    Rigidbody2D* rb = c->attached_;
    Detach(c);
    if (rb && rb->worldIndex_ >= 0) UpdateMass(rb);
    if (c->ownBody_) {
        world_->DestroyBody(c->ownBody_);
        c->ownBody_ = nullptr;
    }
}

void Physics2DWorld::DestroyFixtures(Collider2D* c) {
    // Ends its contacts: the engine reports them, and the queue makes exit records.
    for (b2Fixture* f : c->fixtures_) c->fixtureBody_->DestroyFixture(f);
    c->fixtures_.clear();
    c->fixtureBody_ = nullptr;
}

void Physics2DWorld::Detach(Collider2D* c) {
    // Leaves the body's mass alone; the caller updates it where the body stays in the world.
    Rigidbody2D* rb = c->attached_;
    if (!rb) return;
    auto& list = rb->colliders_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == c) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    c->attached_ = nullptr;
}

// Returns the nearest body at or above the collider, starting with its own object. Bodies outside
// the world have index -1 and are passed over, so the search goes on to an ancestor.
Rigidbody2D* Physics2DWorld::ResolveBody(const Collider2D* c) const {
    for (const Transform* t = c->transform(); t; t = t->parent()) {
        for (const auto& comp : t->gameObject()->components()) {
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->worldIndex_ >= 0) return rb;
        }
    }
    return nullptr;
}

void Physics2DWorld::RebuildCollider(Collider2D* c) {
    Rigidbody2D* target = ResolveBody(c);
    if (target && !target->body_) EnableBody(target);
    const Transform* frame = target ? target->transform() : c->transform();
    b2Body* body;
    if (target) {
        // The collider has come under a rigidbody. Its fixtures go first, since destroying the
        // static body would free them too.
        if (c->ownBody_) {
            DestroyFixtures(c);
            world_->DestroyBody(c->ownBody_);
            c->ownBody_ = nullptr;
        }
        body = target->body_;
    } else {
        const Pose pose = PoseOf(c->transform());
        if (!c->ownBody_) {
            EnsureWorld();
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = pose.p;
            def.angle = pose.angle;
            c->ownBody_ = world_->CreateBody(&def);
        } else if (!SamePose(c->ownBody_, pose)) {
            c->ownBody_->SetTransform(pose.p, pose.angle);
        }
        body = c->ownBody_;
    }
    Rigidbody2D* previous = c->attached_;
    // On a change of body the old one gets its mass redone here, the new one at the end, once the
    // fixtures exist.
    if (previous != target) {
        DestroyFixtures(c);
        Detach(c);
        if (previous && previous->worldIndex_ >= 0) UpdateMass(previous);
        if (target) target->colliders_.push_back(c);
        c->attached_ = target;
    }
    c->layer_ = c->gameObject()->layer();
    // Kept for CheckCollider, which rebuilds the shapes only when this map comes out different.
    c->toBody_ = MapToBody(c->transform(), frame);
    c->seenChange_ = c->transform()->changeCount();
    // One scratch set serves all colliders, so the last one's pieces and refusal count must go
    // first.
    shapes_.Clear();
    shapes_.ClearRefused();
    c->BuildShapes(c->toBody_, shapes_);
    if (shapes_.refused() > 0 && !c->warnedDegenerate_) {
        c->warnedDegenerate_ = true;
        Debug::LogWarning("Collider2D on '" + c->name() + "': a shape too small, too thin or invalid to collide is left out");
    }

    // Same pieces on the same body: change them in place, so that touching pairs stay touching
    // (a creature turning round keeps its ground).
    bool inPlace = c->fixtureBody_ == body && static_cast<int>(c->fixtures_.size()) == shapes_.count();
    // Each fixture must already have the right kind, because the shapes are cast and overwritten
    // below. A circle that has become a polygon forces a rebuild.
    for (int i = 0; inPlace && i < shapes_.count(); ++i) inPlace = Matches(c->fixtures_[i], shapes_[i]);
    b2CircleShape circle;
    b2PolygonShape polygon;
    if (inPlace) {
        for (int i = 0; i < shapes_.count(); ++i) {
            b2Fixture* f = c->fixtures_[i];
            if (shapes_[i].circle) Shape(shapes_[i], *static_cast<b2CircleShape*>(f->GetShape()), polygon);
            else Shape(shapes_[i], circle, *static_cast<b2PolygonShape*>(f->GetShape()));
            f->SetSensor(c->isTrigger_);
            // layer_ may have changed above, and kept pairs would otherwise hold to the old filter
            // result.
            f->Refilter();
        }
        // Re-fits the pieces' bounds in the broad phase.
        body->SetTransform(body->GetPosition(), body->GetAngle());
    } else {
        DestroyFixtures(c);
        for (int i = 0; i < shapes_.count(); ++i) {
            Shape(shapes_[i], circle, polygon);
            b2FixtureDef def;
            def.shape = shapes_[i].circle ? static_cast<const b2Shape*>(&circle) : &polygon;
            // The same density for each piece spreads the mass by area; UpdateMass then scales the
            // total to the body's setting.
            def.density = 1;
            def.friction = 0.4f;
            def.restitution = 0;
            def.isSensor = c->isTrigger_;
            def.userData.pointer = reinterpret_cast<uintptr_t>(c);
            // CreateFixture copies the shape, so the two locals can serve the next piece.
            c->fixtures_.push_back(body->CreateFixture(&def));
        }
        c->fixtureBody_ = body;
    }
    // Needed on both paths: Box2D does not notice shapes edited in place, and creating fixtures
    // replaces the set mass with one from the density.
    if (target) UpdateMass(target);
}

// --- Keeping the world in line ---

void Physics2DWorld::PullBodyPose(Rigidbody2D* rb) {
    const uint64_t change = rb->transform()->changeCount();
    if (change == rb->seenChange_ || !rb->body_) return;
    rb->seenChange_ = change;
    const Pose pose = PoseOf(rb->transform());
    // The count also rises for writes that leave the planar pose alone, such as a new z.
    if (SamePose(rb->body_, pose)) return;
    rb->body_->SetTransform(pose.p, pose.angle);
    // SetTransform does not wake a sleeping body, and one moved off its ground would hang in the
    // air.
    if (rb->type_ != RigidbodyType2D::Static) rb->body_->SetAwake(true);
}

void Physics2DWorld::CheckCollider(Collider2D* c, bool forStep) {
    // Only steps need the cached layer; queries read the live one in Accepts.
    if (forStep && c->layer_ != c->gameObject()->layer()) {
        c->layer_ = c->gameObject()->layer();
        for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
    const uint64_t change = c->transform()->changeCount();
    if (change == c->seenChange_ || c->pending_) return;
    c->seenChange_ = change;
    // A collider on its body's own object cannot have changed body; others may have been moved
    // under another one.
    const bool onBody = c->attached_ && c->attached_->gameObject() == c->gameObject();
    if (!onBody && ResolveBody(c) != c->attached_) {
        MarkCollider(c);
        return;
    }
    if (c->ownBody_) {
        const Pose pose = PoseOf(c->transform());
        if (!SamePose(c->ownBody_, pose)) c->ownBody_->SetTransform(pose.p, pose.angle);
    }
    const Transform* frame = c->attached_ ? c->attached_->transform() : c->transform();
    // If only the body moved, the map is the same and the fixtures stay as they are. A new local
    // pose or scale changes it and calls for new shapes.
    if (!(MapToBody(c->transform(), frame) == c->toBody_)) MarkCollider(c);
}

bool Physics2DWorld::TransformsWrittenSinceLastSync() {
    // Every transform write takes the next number of one serial: when our own write takes the
    // number after our last one, nobody wrote in between.
    Transform* t = serialProbe_->transform();
    t->SetLocalPosition(t->localPosition());
    const uint64_t serial = t->changeCount();
    // If the last probe took 41 and this one takes 42, nobody wrote; if it takes 43, someone else
    // took 42.
    const bool written = serial != lastProbeSerial_ + 1;
    lastProbeSerial_ = serial;
    return written;
}

void Physics2DWorld::Sync(bool forStep) {
    // Queries come many per frame: without a transform write or a pending change since the last
    // sync there is nothing to look at.
    const bool written = TransformsWrittenSinceLastSync();
    // A step goes on regardless, because a layer change is no transform write and is picked up
    // only by CheckCollider in a step.
    if (!forStep && !written && pendingBodies_.empty() && pendingColliders_.empty()) return;
    for (size_t i = 0; i < pendingBodies_.size(); ++i) {
        Rigidbody2D* rb = pendingBodies_[i];
        if (!rb) continue;
        rb->pending_ = false;
        if (rb->worldIndex_ >= 0) EnableBody(rb);
    }
    pendingBodies_.clear();
    // Bodies come before colliders, so that colliders are rebuilt on bodies already in place.
    for (Rigidbody2D* rb : bodies_) PullBodyPose(rb);
    for (Collider2D* c : colliders_) CheckCollider(c, forStep);
    // Walks by index because RebuildCollider can enable a body, whose MarkSubtree appends to this
    // list; iterators would not survive the growth.
    for (size_t i = 0; i < pendingColliders_.size(); ++i) {
        Collider2D* c = pendingColliders_[i];
        if (!c) continue;
        c->pending_ = false;
        if (c->worldIndex_ >= 0) RebuildCollider(c);
    }
    pendingColliders_.clear();
}

void Physics2DWorld::Step() {
    Sync(true);
    if (!world_) return;
    world_->Step(static_cast<float>(Time::fixedDeltaTime()), kVelocityIterations, kPositionIterations);
    WriteBack();
}

void Physics2DWorld::WriteBack() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        // A sleeping body has not moved, so its transform is left unwritten and its change count
        // stays put.
        if (!body || rb->type_ == RigidbodyType2D::Static || !body->IsEnabled() || !body->IsAwake()) continue;
        Transform* t = rb->transform();
        const b2Vec2 p = body->GetPosition();
        const glm::vec3 old = t->position();
        // Depth is not simulated, so the old z is kept.
        t->SetPosition(glm::vec3(p.x / k, p.y / k, old.z));
        if (!rb->freezeRotation_) {
            const float a = body->GetAngle();
            const glm::quat q = t->rotation();
            if (Planar(q)) {
                // The inverse of PoseOf for a pure z turn: half the angle goes into w and z.
                t->SetRotation(glm::quat(std::cos(0.5f * a), 0, 0, std::sin(0.5f * a)));
            } else {
                // A tilted object keeps its x and y angles and takes only z from the body, in
                // degrees.
                const glm::vec3 e = Transform::ToEuler(q);
                t->SetRotation(Transform::FromEuler(glm::vec3(e.x, e.y, a / kRadians)));
            }
        }
        // What the world itself wrote is no news for the next sync.
        rb->seenChange_ = t->changeCount();
        // The body's move can count as a change for its colliders too, although their place on the
        // body is the same; noting it here spares the next sync from checking them.
        for (Collider2D* c : rb->colliders_) c->seenChange_ = c->transform()->changeCount();
    }
}

} // namespace Engine
