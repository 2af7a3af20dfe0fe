/*
 * Keeps one Bullet world in step with the scene's colliders and bodies, and turns Bullet's contact
 * points into records per collider pair. Structural changes set dirty flags, which Sync works off:
 * flagged colliders get a body and a shape, then flagged bodies are rebuilt, then moved transforms
 * are carried over. Step runs Sync, BeforeStep, the simulation, AfterStep and ReadContacts, in
 * that order. A body's solid colliders share its Bullet object, while triggers and static
 * colliders each have their own; the PhysicsOwner behind an object's user pointer leads back to
 * the engine's side.
 */
#include "Engine/Physics3D/PhysicsWorld3D.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "Engine/Core/Time.h"
#include "Engine/Physics3D/BulletMath.h"
#include "Engine/Physics3D/Collider.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"

namespace Engine {

using PhysicsMath::Pose;
using PhysicsMath::ToBt;
using PhysicsMath::ToGlm;

namespace {

// Objects join with every group and mask bit set, which leaves the choice of pairs to
// OverlapFilter.
constexpr int kAll = btBroadphaseProxy::AllFilter;

const PhysicsOwner* OwnerOf(const btCollisionObject* o) { return o ? static_cast<const PhysicsOwner*>(o->getUserPointer()) : nullptr; }

// Replaces Bullet's default group test, which files kinematic bodies as static and so never lets
// a kinematic trigger meet a static collider.
struct OverlapFilter final : btOverlapFilterCallback {
    const PhysicsWorld3D* world;
    explicit OverlapFilter(const PhysicsWorld3D* w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const PhysicsOwner* a = OwnerOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const PhysicsOwner* b = OwnerOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        // An object without an owner pairs with nothing, so the owner must be in place before the
        // object is added to the world.
        return a && b && world->MayPair(*a, *b);
    }
};

// The layer test for single children of compounds (a body's colliders may sit on several layers).
bool ChildLayersCollide(const btCollisionShape* s0, const btCollisionShape* s1) {
    // MayPair admits a body if any of its layers fits, so a compound's children still need testing
    // one by one. Rehome puts the collider in each shape's user pointer; a shape without one is
    // let through.
    const auto* c0 = static_cast<const Collider*>(s0->getUserPointer());
    const auto* c1 = static_cast<const Collider*>(s1->getUserPointer());
    if (!c0 || !c1) return true;
    return PhysicsWorld3D::Get().LayersCollide(c0->gameObject()->layer(), c1->gameObject()->layer());
}

// Equal within 1e-5 in distance and in rotation. The quaternions q and -q are the same rotation,
// hence the absolute value of their dot product.
bool SamePose(const btTransform& a, const btTransform& b) {
    constexpr float kEps = 1e-5f;
    return (a.getOrigin() - b.getOrigin()).length2() <= kEps * kEps &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) <= kEps;
}

// Scale stays out of the pose, because Bullet transforms are rigid; Rehome passes it to BuildShape
// instead.
btTransform BodyPose(const Rigidbody* b) {
    const Transform* t = b->transform();
    return Pose(t->position(), t->rotation());
}

// Collects every collider that a moving trigger's shape sweeps across.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld3D* world;
    Collider* trigger;
    const btCollisionObject* self;
    std::vector<Collider*>* hits;
    // The sweep obeys the same pairing rule as the contacts, so it adds no pair that the layer
    // matrix or the body rules forbid.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const PhysicsOwner* other = OwnerOf(o);
        return o != self && other && world->MayPair(*OwnerOf(self), *other);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        // A hit at the very start is a shape already overlapping: the contacts report that one.
        if (r.m_hitFraction <= 1e-4f) return m_closestHitFraction;
        // For a compound Bullet reports the child's index in m_triangleIndex. For a mesh it is a
        // triangle number, which ColliderOf ignores, since the index counts only for compounds.
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* other = PhysicsWorld3D::ColliderOf(r.m_hitCollisionObject, index);
        if (other && other != trigger) hits->push_back(other);
        return m_closestHitFraction;  // keep going: every hit counts
    }
};

// Bullet's GJK leaves margins out; spheres and capsules are all margin.
bool ConvexOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
    btGjkEpaSolver2::sResults res;
    // False means that the shapes overlap even without their margins. Otherwise the gap is
    // compared with both margins: spheres of radius 0.5 and 0.25 with centres 0.7 apart have a gap
    // of 0.7 between their point cores, within 0.75, so they overlap.
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, btVector3(1, 0, 0), res)) return true;
    return res.distance <= a->getMargin() + b->getMargin();
}

struct TriangleOverlap final : btTriangleCallback {
    const btConvexShape* query;
    btTransform queryPose;  // in the mesh's frame
    bool found = false;
    void processTriangle(btVector3* t, int, int) override {
        // Bullet's triangle walk cannot be stopped from here, so once one triangle has matched the
        // rest are passed over cheaply.
        if (found) return;
        btTriangleShape tri(t[0], t[1], t[2]);
        // A triangle shape has a default margin, which would thicken the surface and report
        // overlaps before the query reaches it.
        tri.setMargin(0);
        found = ConvexOverlap(query, queryPose, &tri, btTransform::getIdentity());
    }
};

// Wakes the dynamic bodies whose boxes meet the given box.
struct WakeCallback final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const PhysicsOwner* owner = OwnerOf(o);
        // An owner with a collider is a static collider's or trigger's own object; a body's object
        // has none.
        if (owner && owner->dynamic && !owner->collider) o->activate(true);
        return true;
    }
};

bool IsStaticSolid(const Collider* c) { return !c->isTrigger() && !c->attachedRigidbody(); }

} // namespace

PhysicsWorld3D& PhysicsWorld3D::Get() {
    // Never destroyed: components freed by other statics at exit still reach it.
    static PhysicsWorld3D* world = new PhysicsWorld3D();
    return *world;
}

PhysicsWorld3D::PhysicsWorld3D() {
    // The filter must exist before MakeBulletWorld, which hands its raw pointer to the pair cache.
    filter_ = std::make_unique<OverlapFilter>(this);
    MakeBulletWorld();
    // These hooks are Bullet globals that carry no context, so ChildLayersCollide reaches the
    // layer matrix through Get().
    gCompoundChildShapePairCallback = &ChildLayersCollide;
    gCompoundCompoundChildShapePairCallback = &ChildLayersCollide;
    std::fill(std::begin(layerMasks_), std::end(layerMasks_), ~0u);
    Runtime::Get().onPhysicsStep.Add(this, &PhysicsWorld3D::Step);
    Runtime::Get().onContactDispatch.Add(this, &PhysicsWorld3D::DispatchContacts);
}

void PhysicsWorld3D::MakeBulletWorld() {
    // The world holds raw pointers to the other four, and the dispatcher to the configuration, so
    // users are freed before what they use. Objects still in the world would be lost;
    // ResetForTesting therefore calls this only when both lists are empty.
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(ToBt(gravity_));
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

// --- Settings ---

void PhysicsWorld3D::SetGravity(const glm::vec3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    // A new serial makes BeforeStep hand the gravity to each dynamic body again. Zero is skipped
    // on wrap-around because RebuildBody uses it to mean "not yet applied".
    if (++gravitySerial_ == 0) gravitySerial_ = 1;
    // A sleeping body would otherwise hang where it is under the new gravity.
    for (Rigidbody* b : bodies_) b->WakeUp();
}

bool PhysicsWorld3D::LayersCollide(int a, int b) const {
    // A layer outside 0 to 31 collides with nothing, which also keeps the shift and the array
    // index in range.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (layerMasks_[a] >> b) & 1u;
}

void PhysicsWorld3D::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    // Both rows are written so that the matrix stays symmetric; LayersCollide and MayPair read
    // only the first side's row.
    if (collide) {
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    } else {
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    }
    // Pairs Bullet already holds were admitted under the old matrix.
    for (Collider* c : colliders_) c->homeDirty_ = true;
    structureDirty_ = true;
}

bool PhysicsWorld3D::MayPair(const PhysicsOwner& a, const PhysicsOwner& b) const {
    if (a.body && a.body == b.body) return false;
    bool layers = false;
    // Walks the set bits of a.layers, since bits & (bits - 1) clears the lowest one: layers 0 and
    // 2 are 0b101, which tests row 0, becomes 0b100, tests row 2 and ends. One matching pair of
    // layers is enough.
    for (uint32_t bits = a.layers; bits && !layers; bits &= bits - 1) {
        layers = (layerMasks_[std::countr_zero(bits)] & b.layers) != 0;
    }
    if (!layers) return false;
    // A trigger needs a body on at least one side, so two standing triggers, or a standing trigger
    // and a static collider, do not pair.
    if (a.trigger || b.trigger) return a.body || b.body;
    if (a.dynamic || b.dynamic) return true;
    // What is left is kinematic or static on both sides. A kinematic body meets a static collider
    // only if it asked for static contacts, and two kinematic bodies do not pair.
    return (a.staticContacts && !b.body) || (b.staticContacts && !a.body);
}

void PhysicsWorld3D::ResetForTesting() {
    // An empty world starts over from nothing, so that a run repeats the last one bit for bit
    // (Bullet's broadphase tree and contact pools keep the shape of their history).
    if (colliders_.empty() && bodies_.empty()) MakeBulletWorld();
    SetGravity({0, -9.81f, 0});
    std::fill(std::begin(layerMasks_), std::end(layerMasks_), ~0u);
    for (Collider* c : colliders_) c->homeDirty_ = true;
    structureDirty_ = true;
    swept_.clear();
    tracker_.Clear();
}

Collider* PhysicsWorld3D::ColliderOf(const btCollisionObject* object, int index) {
    const PhysicsOwner* o = OwnerOf(object);
    if (!o) return nullptr;
    if (o->collider) return o->collider;
    // Children enter the compound in solid_ order, so a child index is an index into solid_. A
    // body with a single direct shape ignores the index, and one out of range gives null.
    const Rigidbody* b = o->body;
    if (!b || b->solid_.empty()) return nullptr;
    if (!b->usesCompound_) return b->solid_[0];
    if (index < 0 || static_cast<size_t>(index) >= b->solid_.size()) return nullptr;
    return b->solid_[static_cast<size_t>(index)];
}

// --- Membership ---

void PhysicsWorld3D::AddCollider(Collider* c) {
    // Registering only queues the collider: the next Sync finds its body and builds its shape. A
    // second call changes nothing.
    if (c->registered_) return;
    c->registered_ = true;
    c->homeDirty_ = true;
    c->listIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    structureDirty_ = true;
}

void PhysicsWorld3D::RemoveCollider(Collider* c) {
    if (!c->registered_) return;
    Detach(c);
    c->registered_ = false;
    // Swap-remove keeps the list dense.
    const auto i = static_cast<size_t>(c->listIndex_);
    // Taking B out of {A, B, C} moves C to slot 1 and sets its listIndex_ to 1.
    colliders_[i] = colliders_.back();
    colliders_[i]->listIndex_ = static_cast<int>(i);
    colliders_.pop_back();
    // Written last on purpose: if the collider was the final entry, the swap above has just given
    // it its own old index again.
    c->listIndex_ = -1;
    // Pending sweep hits are raw pointers that ReadContacts would follow on the next step.
    std::erase_if(swept_, [c](const Swept& s) { return s.trigger == c || s.other == c; });
    tracker_.Forget(c);
}

void PhysicsWorld3D::ColliderChanged(Collider* c) {
    c->homeDirty_ = true;
    structureDirty_ = true;
}

void PhysicsWorld3D::AddBody(Rigidbody* b) {
    if (b->registered_) return;
    b->registered_ = true;
    b->dirty_ = true;
    b->listIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(b);
    // Colliders below it may now belong to it.
    for (Collider* c : b->GetComponentsInChildren<Collider>()) {
        // Colliders not registered yet are left out, as AddCollider flags them when they join.
        if (c->registered_) c->homeDirty_ = true;
    }
    structureDirty_ = true;
}

void PhysicsWorld3D::RemoveBody(Rigidbody* b) {
    if (!b->registered_) return;
    if (b->inWorld_) world_->removeRigidBody(b->body_.get());
    b->inWorld_ = false;
    b->registered_ = false;
    // Its colliders go to the next body up, or stand alone.
    for (Collider* c : b->solid_) {
        c->body_ = nullptr;
        c->childIndex_ = -1;
        c->homeDirty_ = true;
    }
    for (Collider* c : b->triggers_) c->homeDirty_ = true;
    b->solid_.clear();
    b->triggers_.clear();
    b->compound_.reset();
    // The old shape belongs to a collider or to the compound just freed. The body's own empty
    // shape takes its place, so the Bullet body is not left pointing at freed memory.
    b->body_->setCollisionShape(b->empty_.get());
    b->usesCompound_ = false;
    const auto i = static_cast<size_t>(b->listIndex_);
    bodies_[i] = bodies_.back();
    bodies_[i]->listIndex_ = static_cast<int>(i);
    bodies_.pop_back();
    b->listIndex_ = -1;
    structureDirty_ = true;
}

void PhysicsWorld3D::BodyChanged(Rigidbody* b) {
    b->dirty_ = true;
    structureDirty_ = true;
}

Rigidbody* PhysicsWorld3D::FindBody(Collider* c) const {
    for (Transform* t = c->transform(); t; t = t->parent()) {
        for (const auto& comp : t->gameObject()->components()) {
            auto* b = dynamic_cast<Rigidbody*>(comp.get());
            // The search starts at the collider's own object and climbs, so the nearest body wins.
            // Unregistered bodies are passed over, which is how RemoveBody hands its colliders to
            // the next one up.
            if (b && b->registered_) return b;
        }
    }
    return nullptr;
}

// Works on the object's current shape and pose, so callers use it before removing or moving the
// object and again after placing it. The padding takes in bodies resting a contact offset away; as
// only boxes are compared, a near neighbour may wake too.
void PhysicsWorld3D::WakeAround(const btCollisionObject* o) {
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    const btVector3 pad(kContactOffset, kContactOffset, kContactOffset);
    WakeCallback wake;
    broadphase_->aabbTest(lo - pad, hi + pad, wake);
}

void PhysicsWorld3D::Detach(Collider* c) {
    if (c->object_) {
        // Bodies resting on a static collider that goes must not sleep on in the air.
        if (IsStaticSolid(c)) WakeAround(c->object_.get());
        world_->removeCollisionObject(c->object_.get());
        c->object_.reset();
    }
    if (Rigidbody* b = c->body_) {
        std::erase(b->solid_, c);
        std::erase(b->triggers_, c);
        if (b->inWorld_ && b->compound_) {
            // The compound still lists the shape: take the body out until it is rebuilt.
            world_->removeRigidBody(b->body_.get());
            b->inWorld_ = false;
        }
        // Here the Bullet body uses this collider's shape directly. Rehome replaces that shape
        // right after, so the body leaves the world first and RebuildBody puts it back.
        if (b->inWorld_ && !b->usesCompound_ && b->body_->getCollisionShape() == c->shape_.get()) {
            world_->removeRigidBody(b->body_.get());
            b->inWorld_ = false;
        }
        b->dirty_ = true;
        structureDirty_ = true;
    }
    c->body_ = nullptr;
    c->childIndex_ = -1;
}

void PhysicsWorld3D::Rehome(Collider* c, Rigidbody* body) {
    if (c->shapeDirty_ || !c->shape_) ++c->shapeSerial_;
    Detach(c);
    c->body_ = body;
    // Layer, change count and scale are noted as built, and SyncCollider compares against them to
    // decide whether anything must be done.
    c->layer_ = c->gameObject()->layer();
    c->seenChange_ = c->transform()->changeCount();
    const glm::vec3 scale = c->absLossyScale();
    const bool solidOnBody = body && !c->isTrigger_;
    c->shape_ = c->BuildShape(scale, solidOnBody);
    c->shape_->setUserPointer(c);
    c->builtScale_ = scale;
    c->shapeDirty_ = false;
    c->homeDirty_ = false;
    // A solid collider on a body lends only its shape. RebuildBody later sets that shape, alone or
    // in a compound, and puts the body into the world.
    if (solidOnBody) {
        body->solid_.push_back(c);
        body->dirty_ = true;
        return;
    }
    // An object of its own: a static collider, or a trigger (moving with its body, if any).
    c->object_ = std::make_unique<btCollisionObject>();
    btCollisionObject* o = c->object_.get();
    o->setCollisionShape(c->shape_.get());
    const btTransform frame = c->Frame();
    o->setWorldTransform(frame);
    o->setInterpolationWorldTransform(frame);
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // The trigger still produces contact points for ReadContacts, but the solver pushes nothing
    // away from it.
    if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    o->setFriction(0.6f);
    // Bullet skips a pair in which both objects are inactive, so a trigger that could sleep would
    // lose its contact with a sleeping body.
    if (c->isTrigger_) o->setActivationState(DISABLE_DEACTIVATION);
    // Adding the object below runs OverlapFilter at once, so the owner has to be complete by then.
    c->owner_ = PhysicsOwner{c, body, 1u << (c->layer_ & 31), c->isTrigger_, false};
    o->setUserPointer(&c->owner_);
    if (!c->lastFrame_) c->lastFrame_ = std::make_unique<btTransform>();
    *c->lastFrame_ = frame;
    world_->addCollisionObject(o, kAll, kAll);
    if (!body && !c->isTrigger_) {
        // Static like Bullet's own static bodies: a sleeping body resting on it costs nothing
        // per step (its contact points are kept). Bodies it now meets wake up.
        o->setActivationState(ISLAND_SLEEPING);
        WakeAround(o);
    }
    if (body) body->triggers_.push_back(c);
}

void PhysicsWorld3D::RebuildBody(Rigidbody* b) {
    btRigidBody* r = b->body_.get();
    // The body is taken out and added again at the end, because its pairs were admitted under the
    // old shape, layers and flags.
    if (b->inWorld_) world_->removeRigidBody(r);
    b->inWorld_ = false;
    const btTransform pose = BodyPose(b);
    const btTransform inverse = pose.inverse();
    uint32_t layers = 0;
    b->usesCompound_ = false;
    btCollisionShape* shape = b->empty_.get();
    // A lone collider exactly at the body's pose needs no compound. This is also the only form of
    // body that Quiet lets ReadContacts skip.
    if (b->solid_.size() == 1 && SamePose(inverse * b->solid_[0]->Frame(), btTransform::getIdentity())) {
        shape = b->solid_[0]->shape_.get();
        b->solid_[0]->childIndex_ = 0;
        b->compound_.reset();
    } else if (!b->solid_.empty()) {
        b->compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(b->solid_.size()));
        for (size_t i = 0; i < b->solid_.size(); ++i) {
            Collider* c = b->solid_[i];
            // Children are stored relative to the body: with an unrotated body at (0, 2, 0) and a
            // collider at (1, 2, 0), the child sits at (1, 0, 0).
            b->compound_->addChildShape(inverse * c->Frame(), c->shape_.get());
            c->childIndex_ = static_cast<int>(i);
        }
        shape = b->compound_.get();
        b->usesCompound_ = true;
    } else {
        b->compound_.reset();
    }
    // The body carries the union of its colliders' layers, and ChildLayersCollide sorts out the
    // single children. A body without solid colliders counts by its own object's layer.
    for (Collider* c : b->solid_) layers |= 1u << (c->gameObject()->layer() & 31);
    if (layers == 0) layers = 1u << (b->gameObject()->layer() & 31);
    r->setCollisionShape(shape);

    // Read before and written after setMassProps, which itself turns the static flag on for a mass
    // of zero.
    int flags = r->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b->isKinematic_) {
        r->setMassProps(0, btVector3(0, 0, 0));
        r->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        r->forceActivationState(DISABLE_DEACTIVATION);
        r->setLinearVelocity(btVector3(0, 0, 0));
        r->setAngularVelocity(btVector3(0, 0, 0));
        r->setCcdMotionThreshold(0);
    } else {
        btVector3 inertia(0, 0, 0);
        if (shape != b->empty_.get()) shape->calculateLocalInertia(b->mass_, inertia);
        // Without a usable inertia the body gets that of a solid cube of side 1, m * (1 + 1) / 12
        // = m / 6, so torques still turn it. The negated test catches NaN as well.
        if (!(inertia.length2() > 0)) inertia = btVector3(1, 1, 1) * (b->mass_ / 6.0f);
        r->setMassProps(b->mass_, inertia);
        r->setCollisionFlags(flags);
        r->forceActivationState(ACTIVE_TAG);
        r->setDeactivationTime(0);
        // Fast bodies sweep a sphere inside their shape, so a step longer than half their size
        // cannot carry them through a thin surface.
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 extent = hi - lo;
        const float smallest = std::min({extent.x(), extent.y(), extent.z()});
        if (shape != b->empty_.get() && smallest > 0) {
            // A shape 0.2 across at its thinnest starts sweeping once it moves more than 0.1 in a
            // step, with a sphere of radius 0.08.
            r->setCcdMotionThreshold(smallest * 0.5f);
            r->setCcdSweptSphereRadius(smallest * 0.4f);
        } else {
            r->setCcdMotionThreshold(0);
        }
    }
    b->owner_ = PhysicsOwner{nullptr, b, layers, false, !b->isKinematic_, b->isKinematic_ && b->kinematicStaticContacts_};
    r->setWorldTransform(pose);
    r->setInterpolationWorldTransform(pose);
    // The world-space inertia depends on the rotation, so it is refreshed after the pose is set.
    r->updateInertiaTensor();
    b->ApplyFactors();
    world_->addRigidBody(r, kAll, kAll);
    b->inWorld_ = true;
    b->dirty_ = false;
    // addRigidBody gives the body the world's gravity. Serial 0 makes BeforeStep set it anew, this
    // time heeding useGravity_.
    b->gravitySerial_ = 0;
    b->seenChange_ = b->transform()->changeCount();
    for (Collider* c : b->solid_) c->seenChange_ = c->transform()->changeCount();
}

void PhysicsWorld3D::SyncStructure() {
    if (!structureDirty_) return;
    // Cleared before the loops, because Rehome may raise it again through Detach; the request then
    // survives for the next pass.
    structureDirty_ = false;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        if (c->homeDirty_ || c->shapeDirty_ || !c->shape_) Rehome(c, FindBody(c));
    }
    // Bodies come after the colliders, since Rehome fills solid_ and marks the bodies whose shapes
    // have changed.
    for (Rigidbody* b : bodies_) {
        if (b->dirty_) RebuildBody(b);
    }
}

// --- Transforms to Bullet ---

void PhysicsWorld3D::Sync() {
    SyncStructure();
    for (Rigidbody* b : bodies_) {
        const uint64_t seen = b->transform()->changeCount();
        if (seen == b->seenChange_) continue;
        b->seenChange_ = seen;
        btRigidBody* r = b->body_.get();
        const btTransform pose = BodyPose(b);
        r->setWorldTransform(pose);
        if (!b->isKinematic_) {
            // Code moved a dynamic body: a teleport that keeps its velocity. (A kinematic body
            // keeps its last pose here, so the step reads the implied velocity.)
            r->setInterpolationWorldTransform(pose);
            r->activate(true);
        }
        // Queries and pair finding go by the broadphase box, which would otherwise stay at the old
        // place until the next step.
        world_->updateSingleAabb(r);
    }
    for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(colliders_[i]);
    // SyncCollider may have rehomed colliders or marked bodies for rebuilding, so the structure is
    // settled once more before anything queries or steps.
    SyncStructure();
}

void PhysicsWorld3D::SyncCollider(Collider* c) {
    const uint64_t seen = c->transform()->changeCount();
    const int layer = c->gameObject()->layer();
    if (seen == c->seenChange_ && layer == c->layer_) return;
    Rigidbody* body = FindBody(c);
    // A new parent body, layer or scale cannot be patched in place: the shape is built again and
    // attached afresh.
    if (body != c->body_ || layer != c->layer_ || c->absLossyScale() != c->builtScale_) {
        Rehome(c, body);
        // Rehome marks the body dirty but not the structure, and without this flag SyncStructure
        // would return before rebuilding it.
        structureDirty_ = true;
        return;
    }
    c->seenChange_ = seen;
    if (c->object_) {
        MoveOwnObject(c);
        return;
    }
    // Part of a body's compound: rebuild the body when its pose relative to the body changed.
    Rigidbody* b = c->body_;
    if (!b) return;
    // When body and collider move together the relative pose stays the same and nothing is
    // rebuilt; only a shift against the body costs a rebuild. A directly used shape is held at the
    // identity.
    const btTransform rel = BodyPose(b).inverse() * c->Frame();
    const btTransform held = b->usesCompound_ && b->compound_ && c->childIndex_ >= 0 &&
                                     c->childIndex_ < b->compound_->getNumChildShapes()
                                 ? b->compound_->getChildTransform(c->childIndex_)
                                 : btTransform::getIdentity();
    if (!SamePose(rel, held)) {
        b->dirty_ = true;
        structureDirty_ = true;
    }
}

void PhysicsWorld3D::MoveOwnObject(Collider* c) {
    btCollisionObject* o = c->object_.get();
    const btTransform frame = c->Frame();
    // A tiny move is dropped without storing the new frame, so slow drift adds up against the old
    // pose until it passes the tolerance.
    if (SamePose(frame, o->getWorldTransform())) return;
    // The sweep needs the previous frame, which is overwritten further down.
    if (c->isTrigger_) SweepTrigger(c, c->lastFrame_.get(), &frame);
    const bool wakes = IsStaticSolid(c);
    if (wakes) WakeAround(o);  // what rested on it where it was
    o->setWorldTransform(frame);
    o->setInterpolationWorldTransform(frame);
    *c->lastFrame_ = frame;
    world_->updateSingleAabb(o);
    if (wakes) WakeAround(o);  // what it meets where it is
}

void PhysicsWorld3D::SweepTrigger(Collider* c, const void* fromPtr, const void* toPtr) {
    const auto& from = *static_cast<const btTransform*>(fromPtr);
    const auto& to = *static_cast<const btTransform*>(toPtr);
    auto* convex = dynamic_cast<btConvexShape*>(c->shape_.get());
    // Only convex shapes can be swept, and a move under 1e-6 in length, such as a pure rotation,
    // is left to the ordinary contacts.
    if (!convex || (to.getOrigin() - from.getOrigin()).length2() < 1e-12f) return;
    sweepHits_.clear();
    SweepCallback cb;
    cb.world = this;
    cb.trigger = c;
    cb.self = c->object_.get();
    cb.hits = &sweepHits_;
    world_->convexSweepTest(convex, from, to, cb, 0);
    // The pairs wait here until ReadContacts reports them, so a trigger that passed right through
    // something between two steps still registers the touch.
    for (Collider* other : sweepHits_) swept_.push_back({c, other});
}

// --- The step ---

void PhysicsWorld3D::BeforeStep(float dt) {
    for (Rigidbody* b : bodies_) {
        if (b->isKinematic_ || !b->inWorld_) continue;
        btRigidBody* r = b->body_.get();
        if (b->gravitySerial_ != gravitySerial_) {
            r->setGravity(b->useGravity_ ? ToBt(gravity_) : btVector3(0, 0, 0));
            b->gravitySerial_ = gravitySerial_;
        }
        Rigidbody::Pending& lin = b->linear_;
        Rigidbody::Pending& ang = b->angular_;
        if (lin.any || ang.any) {
            const float m = b->mass_;
            glm::vec3 v = b->velocity();
            // Forces and accelerations act over dt, impulses and velocity changes at once. With
            // mass 2, force 10, impulse 4 and dt 0.02 the gain is 10 / 2 * 0.02 + 4 / 2 = 2.1.
            v += (lin.force / m + lin.acceleration) * dt + lin.impulse / m + lin.velocityChange;
            glm::vec3 w = b->angularVelocity();
            if (ang.any) {
                const glm::vec3 moment = ang.force * dt + ang.acceleration * (m * dt) + ang.impulse + ang.velocityChange * m;
                w += ToGlm(r->getInvInertiaTensorWorld() * ToBt(moment));
            }
            r->setLinearVelocity(ToBt(b->FreezeLinear(v)));
            r->setAngularVelocity(ToBt(b->CapAngular(b->FreezeAngular(w))));
            // Emptied so that each push acts in one step only.
            lin = {};
            ang = {};
            // Waking comes before the activity test below, so a pushed sleeper takes part in this
            // very step.
            r->activate(true);
        }
        if (!r->isActive()) {
            // Asleep through the coming step: Bullet leaves its contacts as they are.
            b->quietStep_ = stepCount_;
            continue;
        }
        // Drag 0.5 at dt 0.02 keeps 0.99 of the velocity. The lower bound of zero stops a drag
        // above 1 / dt from reversing the motion.
        if (b->drag_ > 0) r->setLinearVelocity(r->getLinearVelocity() * std::max(0.0f, 1.0f - dt * b->drag_));
        if (b->angularDrag_ > 0) r->setAngularVelocity(r->getAngularVelocity() * std::max(0.0f, 1.0f - dt * b->angularDrag_));
    }
}

void PhysicsWorld3D::AfterStep() {
    for (Rigidbody* b : bodies_) {
        if (b->isKinematic_ || !b->inWorld_) continue;
        btRigidBody* r = b->body_.get();
        if (!r->isActive()) continue;
        glm::vec3 w = b->CapAngular(b->FreezeAngular(ToGlm(r->getAngularVelocity())));
        // A NaN or infinite spin would spread into the rotation and from there into the Transform,
        // so it becomes zero.
        if (!std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(w.z)) w = glm::vec3(0);
        r->setAngularVelocity(ToBt(w));
        r->setLinearVelocity(ToBt(b->FreezeLinear(ToGlm(r->getLinearVelocity()))));
        Transform* t = b->transform();
        btTransform& pose = r->getWorldTransform();
        if (b->constraints_ & FreezePosition) {
            // The solver's position correction may still nudge a frozen axis.
            const glm::vec3 before = t->position();
            // The pose is a reference into the Bullet body, so a pinned axis is corrected there as
            // well as in the Transform.
            btVector3& o = pose.getOrigin();
            if (b->constraints_ & FreezePositionX) o.setX(before.x);
            if (b->constraints_ & FreezePositionY) o.setY(before.y);
            if (b->constraints_ & FreezePositionZ) o.setZ(before.z);
        }
        t->SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
        // Noting the count of our own write keeps the next Sync from taking it for a teleport.
        b->seenChange_ = t->changeCount();
        // Solid colliders moved with the body and need no syncing. Triggers are not noted here, so
        // SyncCollider moves and sweeps their own objects at the next Sync.
        for (Collider* c : b->solid_) c->seenChange_ = c->transform() == t ? b->seenChange_ : c->transform()->changeCount();
    }
}

void PhysicsWorld3D::ReadContacts() {
    tracker_.BeginStep();
    // Whether the object's points may belong to different colliders (a body's compound).
    const auto compound = [](const btCollisionObject* o) {
        const PhysicsOwner* owner = OwnerOf(o);
        return owner && !owner->collider && owner->body && owner->body->usesCompound_;
    };
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        static_assert(MANIFOLD_CACHE_SIZE <= 8, "a manifold's points fit the mask");
        // The points of a manifold go to the tracker by collider pair, as a mask: one entry for
        // a manifold between two single shapes, one per run of points on the same children of
        // compounds. The tracker reads the points themselves only where a record needs them.
        Collider* c0 = nullptr;
        Collider* c1 = nullptr;
        uint8_t mask = 0;
        if (!compound(o0) && !compound(o1)) {
            c0 = ColliderOf(o0, 0);
            c1 = ColliderOf(o1, 0);
            if (!c0 || !c1 || c0 == c1) continue;
            // Two sides that slept through the step, that nobody hears: the tracker carries
            // their pair (if they touched) as it was.
            if (Quiet(c0) && Quiet(c1) && !(tracker_.Hears(c0) | tracker_.Hears(c1))) continue;
            for (int j = 0; j < points; ++j) {
                // Bit j stands for point j: if points 0 and 2 touch, the mask is 0b101. Points
                // farther apart than the contact offset are kept by Bullet ahead of time and do
                // not count as touching.
                if (m->getContactPoint(j).getDistance() <= kContactOffset) mask |= static_cast<uint8_t>(1u << j);
            }
            if (mask) tracker_.AddContact(c0, c1, m, mask);
            continue;
        }
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kContactOffset) continue;
            Collider* p0 = ColliderOf(o0, pt.m_index0);
            Collider* p1 = ColliderOf(o1, pt.m_index1);
            if (!p0 || !p1 || p0 == p1) continue;
            // A change of children ends the run: points on children A, A, B give one entry with
            // mask 0b011 and one with 0b100. The last run is sent after the loop.
            if (mask && (p0 != c0 || p1 != c1)) {
                tracker_.AddContact(c0, c1, m, mask);
                mask = 0;
            }
            c0 = p0;
            c1 = p1;
            mask |= static_cast<uint8_t>(1u << j);
        }
        if (mask) tracker_.AddContact(c0, c1, m, mask);
    }
    for (const Swept& s : swept_) tracker_.AddTouch(s.trigger, s.other);
    swept_.clear();
    tracker_.EndStep(
        [this](Collider* a, Collider* b) {
            return a->isActiveAndEnabled() && b->isActiveAndEnabled() &&
                   LayersCollide(a->gameObject()->layer(), b->gameObject()->layer());
        },
        [](const void* source, uint8_t mask, bool flip, Collider* a, Collider* b, std::vector<ContactPoint>& out, glm::vec3& impulse) {
            // The source is the manifold given to AddContact, and the mask picks this pair's
            // points out of it.
            const auto* m = static_cast<const btPersistentManifold*>(source);
            for (int j = 0; mask; ++j, mask >>= 1) {
                if (!(mask & 1)) continue;
                const btManifoldPoint& pt = m->getContactPoint(j);
                const glm::vec3 point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                // Bullet's normal points from its second object towards its first, so it is turned
                // round when the tracker holds the pair the other way about.
                const glm::vec3 normal = flip ? -ToGlm(pt.m_normalWorldOnB) : ToGlm(pt.m_normalWorldOnB);
                out.push_back(ContactPoint{point, normal, pt.getDistance(), a, b});
                // Sums the solver's normal impulses only; friction is not included.
                impulse += normal * pt.getAppliedImpulse();
            }
        },
        [this](const Collider* c) { return Quiet(c); });
}

// True only where the step left the contacts as they were: a sleeping static collider, or a
// single-shape body that BeforeStep found asleep in this step. Triggers and compounds are always
// read in full.
bool PhysicsWorld3D::Quiet(const Collider* c) const {
    if (c->isTrigger_) return false;
    if (c->object_) return !c->body_ && c->object_->getActivationState() == ISLAND_SLEEPING;
    const Rigidbody* b = c->body_;
    return b && b->inWorld_ && !b->usesCompound_ && b->quietStep_ == stepCount_;
}

void PhysicsWorld3D::Step() {
    // Zero is skipped on wrap-around, so it is never the number of a running step.
    if (++stepCount_ == 0) stepCount_ = 1;
    Sync();
    const auto dt = static_cast<float>(Time::fixedDeltaTime());
    BeforeStep(dt);
    // With zero substeps Bullet advances exactly once by dt, without its own time accumulator or
    // interpolation, so one call here is one fixed step.
    world_->stepSimulation(dt, 0, dt);
    AfterStep();
    ReadContacts();
}

const std::vector<Collider*>& PhysicsWorld3D::SolidColliders(const Rigidbody& b) { return b.solid_; }

bool PhysicsWorld3D::Overlaps(Collider* c, const btConvexShape* query, const btTransform& pose) {
    c->EnsureShape();
    const btTransform frame = c->Frame();
    if (auto* convex = dynamic_cast<const btConvexShape*>(c->shape())) return ConvexOverlap(query, pose, convex, frame);
    auto* mesh = dynamic_cast<btConcaveShape*>(c->shape());
    // A shape that is neither convex nor made of triangles counts as not overlapping.
    if (!mesh) return false;
    // Triangles near the query's box, tested in the mesh's frame.
    const btTransform inverse = frame.inverse();
    btVector3 qlo, qhi;
    // Taking the query into the mesh's frame saves transforming every triangle: with an unrotated
    // mesh at (10, 0, 0), a query at (11, 0, 0) is tested at (1, 0, 0).
    query->getAabb(inverse * pose, qlo, qhi);
    TriangleOverlap test;
    test.query = query;
    test.queryPose = inverse * pose;
    mesh->processAllTriangles(&test, qlo, qhi);
    return test.found;
}

} // namespace Engine
