/*
 * Answers ray, sphere sweep and overlap queries against the Bullet world, and passes gravity and
 * layer settings on to it. A query refuses unusable arguments, calls Sync, then lets Bullet find
 * objects whose owner's layers meet the mask, and checks the single collider afterwards. Rays and
 * sweeps keep the nearest accepted hit in a callback and turn it into a RaycastHit. Overlaps
 * collect objects by bounding box first and then test their colliders one by one. The overlap
 * queries share static buffers, so they must not run on several threads at once or inside one
 * another.
 */
#include "Engine/Physics3D/Physics.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <glm/geometric.hpp>

#include "Engine/Physics3D/BulletMath.h"
#include "Engine/Physics3D/Collider.h"
#include "Engine/Physics3D/PhysicsWorld3D.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/LayerMask.h"

namespace Engine {

using PhysicsMath::ToBt;
using PhysicsMath::ToGlm;

Transform* RaycastHit::transform() const { return gameObject ? gameObject->transform() : nullptr; }

namespace {

// Rays longer than this lose too much precision in Bullet's fractions.
constexpr float kLongestRay = 1e5f;

// The cast is unchecked: a user pointer set on an object in this world must be a PhysicsOwner or
// null.
const PhysicsOwner* OwnerOf(const btCollisionObject* o) { return o ? static_cast<const PhysicsOwner*>(o->getUserPointer()) : nullptr; }

// The owner's layers only say that an object is worth a look; the collider's own object must still
// be on a layer of the mask.
bool Queryable(const Collider* c, uint32_t mask) {
    return c && c->isActiveAndEnabled() && LayerMask::Contains(mask, c->gameObject()->layer());
}

GameObject* BodyObject(Collider* c) {
    Rigidbody* b = c->attachedRigidbody();
    return b ? b->gameObject() : c->gameObject();
}

// A direction and a length a cast can use.
bool CastableAlong(const glm::vec3& dir, float maxDistance) {
    // A NaN distance fails the first comparison, while an infinite one passes and is cut to
    // kLongestRay by the casts. The last test refuses directions shorter than about 1e-6, which
    // could not be normalized reliably.
    return maxDistance > 0 && std::isfinite(dir.x) && std::isfinite(dir.y) && std::isfinite(dir.z) && glm::dot(dir, dir) >= 1e-12f;
}

// The collider is the part that was hit, but gameObject is the body's object when there is one, so
// a hit on a child collider reports the object that carries the Rigidbody.
void FillHit(RaycastHit& hit, Collider* c, float distance, const glm::vec3& point, const btVector3& normal) {
    hit.distance = distance;
    hit.point = point;
    hit.normal = glm::normalize(ToGlm(normal));
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
    hit.gameObject = BodyObject(c);
}

// The normal of a hit in world space (triangle surfaces report theirs in the mesh's frame).
btVector3 WorldNormal(const btCollisionObject* o, const btVector3& n, bool inWorldSpace) {
    return inWorldSpace ? n : o->getWorldTransform().getBasis() * n;
}

struct RayCallback final : btCollisionWorld::RayResultCallback {
    glm::vec3 origin;
    uint32_t mask;
    Collider* hit = nullptr;
    btVector3 normal{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsOwner* o = OwnerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return o && (o->layers & mask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Bullet reports hits in no order of distance, so a hit counts only if it is nearer than
        // the best so far. Returning the old fraction rejects a hit and leaves the rest of the ray
        // open to others.
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        // Bullet puts the child index of a compound, or the triangle index of a mesh, in this
        // field; -1 stands for a result without shape info.
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld3D::ColliderOf(r.m_collisionObject, index);
        if (!Queryable(c, mask)) return m_closestHitFraction;
        // A ray leaves a solid it starts in without meeting it.
        if (c->isConvex() && c->ClosestPoint(origin) == origin) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = c;
        normal = WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        return r.m_hitFraction;
    }
};

struct SweepHitCallback final : btCollisionWorld::ConvexResultCallback {
    glm::vec3 origin;
    float radius;
    uint32_t mask;
    Collider* hit = nullptr;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsOwner* o = OwnerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return o && (o->layers & mask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld3D::ColliderOf(r.m_hitCollisionObject, index);
        if (!Queryable(c, mask)) return m_closestHitFraction;
        // Unlike the ray's test this one also covers triangle surfaces: with radius 0.5, a surface
        // 0.3 from the start is passed over and the sweep can still meet something behind it.
        if (glm::length(c->ClosestPoint(origin) - origin) <= radius) return m_closestHitFraction;  // overlapped at the start
        m_closestHitFraction = r.m_hitFraction;
        hit = c;
        normal = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        // Used as a world position as it stands: SphereCast copies it to the hit without a
        // transform.
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

struct AabbCollector final : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* out;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // True lets the broadphase go on to the next box.
        return true;
    }
};

// The colliders behind the Bullet objects whose boxes meet [lo, hi].
template <class F>
void ForEachCandidate(const glm::vec3& lo, const glm::vec3& hi, uint32_t mask, F visit) {
    // Kept between calls to reuse its memory. A visit that started another overlap query would
    // refill this list while the loop below is walking it.
    static std::vector<const btCollisionObject*> objects;
    objects.clear();
    AabbCollector collect;
    collect.out = &objects;
    PhysicsWorld3D::Get().world().getBroadphase()->aabbTest(ToBt(lo), ToBt(hi), collect);
    for (const btCollisionObject* o : objects) {
        const PhysicsOwner* owner = OwnerOf(o);
        if (!owner || !(owner->layers & mask)) continue;
        // An owner with a collider stands for that one alone; otherwise the solid colliders of its
        // body are visited. A visit that returns false ends the whole walk, not just this object.
        if (owner->collider) {
            if (Queryable(owner->collider, mask) && !visit(owner->collider)) return;
            continue;
        }
        if (!owner->body) continue;
        for (Collider* c : PhysicsWorld3D::SolidColliders(*owner->body)) {
            if (Queryable(c, mask) && !visit(c)) return;
        }
    }
}

} // namespace

glm::vec3 Physics::gravity() { return PhysicsWorld3D::Get().gravity(); }
void Physics::SetGravity(const glm::vec3& g) { PhysicsWorld3D::Get().SetGravity(g); }
// The world stores which layers collide, the opposite sense, so the flag is negated here and again
// when read back.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld3D::Get().SetLayersCollide(a, b, !ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !PhysicsWorld3D::Get().LayersCollide(a, b); }
void Physics::ResetForTesting() { PhysicsWorld3D::Get().ResetForTesting(); }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t mask) {
    const glm::vec3 dir = ray.direction;
    if (!CastableAlong(dir, maxDistance)) return false;
    PhysicsWorld3D& w = PhysicsWorld3D::Get();
    w.Sync();
    // An infinite maxDistance becomes kLongestRay here, which keeps the end point finite.
    const float length = std::min(maxDistance, kLongestRay);
    const glm::vec3 to = ray.origin + glm::normalize(dir) * length;
    RayCallback cb;
    cb.origin = ray.origin;
    cb.mask = mask;
    // One-sided surfaces: the back of a triangle lets the ray through.
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    w.world().rayTest(ToBt(ray.origin), ToBt(to), cb);
    // On a miss the caller's hit is left as it was.
    if (!cb.hit) return false;
    // The fraction is a share of the shortened length: 0.25 of a 40 unit ray is a distance of 10,
    // whatever the length of ray.direction.
    const float distance = cb.m_closestHitFraction * length;
    FillHit(hit, cb.hit, distance, ray.origin + glm::normalize(dir) * distance, cb.normal);
    return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t mask) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, mask);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, uint32_t mask) {
    const glm::vec3 dir = ray.direction;
    // Written as a negation so that a NaN radius is refused along with zero and negative ones.
    if (!(radius > 0) || !CastableAlong(dir, maxDistance)) return false;
    PhysicsWorld3D& w = PhysicsWorld3D::Get();
    w.Sync();
    const float length = std::min(maxDistance, kLongestRay);
    const glm::vec3 unit = glm::normalize(dir);
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(ray.origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(ray.origin + unit * length));
    SweepHitCallback cb;
    cb.origin = ray.origin;
    cb.radius = radius;
    cb.mask = mask;
    w.world().convexSweepTest(&sphere, from, to, cb, 0);
    if (!cb.hit) return false;
    // The distance is how far the centre travelled, not how far away the point is: a sphere of
    // radius 0.5 sent straight at a wall 10 away reports 9.5, with the point on the wall.
    FillHit(hit, cb.hit, cb.m_closestHitFraction * length, ToGlm(cb.point), cb.normal);
    return true;
}

int Physics::OverlapSphere(const glm::vec3& centre, float radius, std::vector<ObjectRef<Collider>>& results, uint32_t mask) {
    // Cleared before the radius check, so a refused query also leaves an empty list.
    results.clear();
    if (!(radius >= 0)) return 0;
    PhysicsWorld3D::Get().Sync();
    struct Found {
        float distance;
        uint64_t id;
        Collider* collider;
    };
    static std::vector<Found> found;
    found.clear();
    const glm::vec3 r(radius);
    ForEachCandidate(centre - r, centre + r, mask, [&](Collider* c) {
        // Boxes that meet are only candidates. With radius 1 around the origin, a collider whose
        // nearest point is (0.9, 0.9, 0) gets this far, but its distance of about 1.27 drops it.
        const float d = glm::length(c->ClosestPoint(centre) - centre);
        if (d <= radius) found.push_back({d, c->GetInstanceID(), c});
        return true;
    });
    // Nearest first, with the instance id settling ties so that the order is repeatable. It also
    // puts repeats of a collider side by side, which std::unique below depends on.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.id < b.id;
    });
    // A compound seen through several broadphase entries must still list each collider once.
    found.erase(std::unique(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.collider == b.collider; }),
                found.end());
    for (const Found& f : found) results.emplace_back(f.collider);
    return static_cast<int>(results.size());
}

std::vector<ObjectRef<Collider>> Physics::OverlapSphere(const glm::vec3& centre, float radius, uint32_t mask) {
    std::vector<ObjectRef<Collider>> out;
    OverlapSphere(centre, radius, out, mask);
    return out;
}

bool Physics::CheckSphere(const glm::vec3& centre, float radius, uint32_t mask) {
    if (!(radius >= 0)) return false;
    PhysicsWorld3D::Get().Sync();
    bool any = false;
    const glm::vec3 r(radius);
    ForEachCandidate(centre - r, centre + r, mask, [&](Collider* c) {
        // Overwritten on each visit, which is enough because the walk stops at the first true.
        any = glm::length(c->ClosestPoint(centre) - centre) <= radius;
        return !any;
    });
    return any;
}

bool Physics::CheckCapsule(const glm::vec3& p0, const glm::vec3& p1, float radius, uint32_t mask) {
    if (!(radius >= 0)) return false;
    const glm::vec3 axis = p1 - p0;
    const float length = glm::length(axis);
    // Too short to give a direction, and the division by length below needs one, so the capsule
    // counts as a sphere at p0.
    if (length < 1e-6f) return CheckSphere(p0, radius, mask);
    PhysicsWorld3D::Get().Sync();
    // A capsule along its own y axis, turned onto the segment.
    btCapsuleShape capsule(radius, length);
    // The turn from up to d goes about their cross product. For d = (1,0,0) that is (0,0,-1) with
    // an angle of 90 degrees, which carries y onto x.
    const btVector3 up(0, 1, 0);
    const btVector3 d = ToBt(axis / length);
    btQuaternion turn = btQuaternion::getIdentity();
    const btVector3 c = up.cross(d);
    // The cross product vanishes when the segment runs along y, so it is normalized only when long
    // enough; identity serves for up and a half turn about x for down. The clamp keeps rounding
    // from pushing acos out of its domain.
    if (c.length2() > 1e-12f) turn = btQuaternion(c.normalized(), std::acos(std::clamp(up.dot(d), -1.0f, 1.0f)));
    else if (up.dot(d) < 0) turn = btQuaternion(btVector3(1, 0, 0), SIMD_PI);
    // Bullet centres a capsule on its origin and takes the distance between its end centres as
    // height, so the pose sits at the midpoint: (0,0,0) to (0,2,0) with radius 0.5 is centred at
    // (0,1,0) and 3 tall overall.
    const btTransform pose(turn, ToBt((p0 + p1) * 0.5f));
    const glm::vec3 lo = glm::min(p0, p1) - glm::vec3(radius), hi = glm::max(p0, p1) + glm::vec3(radius);
    bool any = false;
    ForEachCandidate(lo, hi, mask, [&](Collider* col) {
        // The box around a slanted capsule holds much empty space, so the real shapes are tested
        // here.
        any = PhysicsWorld3D::Overlaps(col, &capsule, pose);
        return !any;
    });
    return any;
}

} // namespace Engine
