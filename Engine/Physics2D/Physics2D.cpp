/*
 * Answers point, circle and ray queries against the one Physics2DWorld and passes settings through
 * to it. A query first turns away non-finite input, then syncs the world with the transforms,
 * scales its lengths by k into engine units and hands Box2D a callback object that gathers
 * fixtures. The callbacks take only colliders that Physics2DWorld::Accepts lets through, so mask,
 * trigger and active rules are the same for each query. Equal candidates are settled by creation
 * order, because the order in which Box2D reports fixtures is arbitrary.
 */
#include "Engine/Physics2D/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <box2d/b2_body.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/CapsuleCollider2D.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/Physics2DWorld.h"
#include "Engine/Physics2D/PolygonCollider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Resources/ComponentRegistry.h"
#include "Engine/Scene/LayerMask.h"

namespace Engine {
namespace {

constexpr float k = Physics2D::kLengthScale;
// Rays are cut at this length: far beyond any scene, and finite for the engine.
constexpr float kMaxRayDistance = 1e5f;

bool Finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The oldest accepted collider holding the point (engine units).
class PointProbe final : public b2QueryCallback {
public:
    PointProbe(const Physics2DWorld& world, b2Vec2 p, uint32_t mask) : world_(world), p_(p), mask_(mask) {}
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = Physics2DWorld::ColliderOf(f);
        // A newer collider, or another piece of the one already found, cannot improve the answer,
        // so the cheap order test spares the exact one. Returning true keeps the query going,
        // since an older collider may still come.
        if ((best && c->creationOrder() >= best->creationOrder()) || !world_.Accepts(c, mask_)) return true;
        if (f->TestPoint(p_)) best = c;
        return true;
    }
    Collider2D* best = nullptr;

private:
    const Physics2DWorld& world_;
    b2Vec2 p_;
    uint32_t mask_;
};

Collider2D* ProbePoint(Physics2DWorld& world, glm::vec2 point, uint32_t mask) {
    b2World* w = world.world();
    if (!w) return nullptr;
    const b2Vec2 p(point.x * k, point.y * k);
    PointProbe probe(world, p, mask);
    b2AABB box;
    box.lowerBound = p - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = p + b2Vec2(b2_epsilon, b2_epsilon);
    // The box only picks candidates from the broad phase, whose bounds are larger than the shapes;
    // TestPoint in the callback decides.
    w->QueryAABB(&probe, box);
    return probe.best;
}

class ClosestRay final : public b2RayCastCallback {
public:
    ClosestRay(const Physics2DWorld& world, uint32_t mask) : world_(world), mask_(mask) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = Physics2DWorld::ColliderOf(f);
        if (!world_.Accepts(c, mask_)) return -1;  // not there: go on unclipped
        if (!best || fraction < bestFraction || (fraction == bestFraction && c->creationOrder() < best->creationOrder())) {
            best = c;
            bestFraction = fraction;
            bestPoint = point;
            bestNormal = normal;
        }
        // Clips the ray at this hit, so shapes farther along drop out. One at exactly the same
        // fraction can still be reported, which is why the test above breaks ties by age.
        return fraction;
    }
    Collider2D* best = nullptr;
    // The full ray length; a hit at exactly 1 still counts because the first hit is taken whatever
    // its fraction.
    float bestFraction = 1;
    b2Vec2 bestPoint, bestNormal;

private:
    const Physics2DWorld& world_;
    uint32_t mask_;
};

struct Near {
    float distance;
    Collider2D* collider;
};

class CircleProbe final : public b2QueryCallback {
public:
    CircleProbe(const Physics2DWorld& world, b2Vec2 centre, float radius, uint32_t mask, std::vector<Near>& out)
        : world_(world), centre_(centre), radius_(radius), mask_(mask), out_(out) {}
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = Physics2DWorld::ColliderOf(f);
        if (!world_.Accepts(c, mask_)) return true;
        // Measures from the centre, as a single point without radius, to the fixture's shape. With
        // useRadii the shape's own radius is taken off, and a centre inside the shape gives 0. The
        // box query also reports shapes near the corners of the square, which the radius test then
        // drops.
        b2DistanceInput in;
        in.proxyA.Set(&centre_, 1, 0.0f);
        in.proxyB.Set(f->GetShape(), 0);
        in.transformA.SetIdentity();
        in.transformB = f->GetBody()->GetTransform();
        in.useRadii = true;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput result;
        b2Distance(&result, &cache, &in);
        if (result.distance <= radius_) out_.push_back({result.distance, c});
        return true;
    }

private:
    const Physics2DWorld& world_;
    b2Vec2 centre_;
    float radius_;
    uint32_t mask_;
    std::vector<Near>& out_;
};

// One buffer for all circle queries, so that its capacity is reused. It holds raw pointers that
// mean something only during the query that filled it.
std::vector<Near>& NearScratch() {
    static std::vector<Near> scratch;
    return scratch;
}

} // namespace

glm::vec2 Physics2D::gravity() { return Physics2DWorld::Get().gravity(); }
void Physics2D::SetGravity(glm::vec2 gravity) {
    // A NaN or infinite gravity is ignored and the old one stays.
    if (Finite(gravity)) Physics2DWorld::Get().SetGravity(gravity);
}
bool Physics2D::queriesHitTriggers() { return Physics2DWorld::Get().hitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool hit) { Physics2DWorld::Get().hitTriggers = hit; }

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Keeps the shift by layerB within the 32 bits of a row.
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return;
    Physics2DWorld& w = Physics2DWorld::Get();
    const uint32_t bit = 1u << layerB;
    // Only layerA's row is computed here; SetLayerMask mirrors the change into the other rows.
    // Ignoring 3 and 5 clears bit 5 (0x20) in row 3, and the mirroring clears bit 3 in row 5.
    w.SetLayerMask(layerA, ignore ? w.layerMask(layerA) & ~bit : w.layerMask(layerA) | bit);
}
bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    return !LayerMask::Contains(Physics2DWorld::Get().layerMask(layerA), layerB);
}
uint32_t Physics2D::GetLayerCollisionMask(int layer) { return Physics2DWorld::Get().layerMask(layer); }
void Physics2D::SetLayerCollisionMask(int layer, uint32_t mask) { Physics2DWorld::Get().SetLayerMask(layer, mask); }

void Physics2D::SyncTransforms() { Physics2DWorld::Get().Sync(false); }

RaycastHit2D Physics2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance, uint32_t layerMask) {
    RaycastHit2D hit;
    // An infinite distance is allowed, as it is cut to kMaxRayDistance below; only NaN has no
    // meaning here.
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) return hit;
    Physics2DWorld& world = Physics2DWorld::Get();
    world.Sync(false);
    const float length = std::hypot(direction.x, direction.y);
    const glm::vec2 unit = length > 0 ? direction / length : glm::vec2(0, 0);
    // The engine's ray skips a shape that holds its start, and cannot cast without a
    // direction or a length: a collider at the origin is the hit, at distance 0.
    if (Collider2D* inside = ProbePoint(world, origin, layerMask)) {
        // Fraction and distance keep the values of a fresh RaycastHit2D.
        hit.collider = Collider2DRef(inside);
        hit.point = origin;
        hit.normal = -unit;
        return hit;
    }
    // Written as a negation so that zero and negative distances both end here. Box2D needs a ray
    // of nonzero length.
    if (length == 0 || !(distance > 0) || !world.world()) return hit;
    const float reach = std::min(distance, kMaxRayDistance);
    const b2Vec2 p1(origin.x * k, origin.y * k);
    const glm::vec2 end = origin + unit * reach;
    const b2Vec2 p2(end.x * k, end.y * k);
    ClosestRay ray(world, layerMask);
    world.world()->RayCast(&ray, p1, p2);
    if (!ray.best) return hit;
    hit.collider = Collider2DRef(ray.best);
    hit.point = {ray.bestPoint.x / k, ray.bestPoint.y / k};
    // A unit vector has no length to scale back, unlike the point above.
    hit.normal = {ray.bestNormal.x, ray.bestNormal.y};
    hit.fraction = ray.bestFraction;
    // The fraction is relative to the cut ray, so it is multiplied by reach and not by distance: a
    // reach of 10 and a fraction of 0.25 give 2.5.
    hit.distance = ray.bestFraction * reach;
    return hit;
}

Collider2DRef Physics2D::OverlapPoint(glm::vec2 point, uint32_t layerMask) {
    if (!Finite(point)) return {};
    Physics2DWorld& world = Physics2DWorld::Get();
    world.Sync(false);
    return Collider2DRef(ProbePoint(world, point, layerMask));
}

int Physics2D::OverlapCircleAll(glm::vec2 point, float radius, uint32_t layerMask, std::vector<Collider2DRef>& results) {
    results.clear();
    if (!Finite(point) || !(radius >= 0) || !std::isfinite(radius)) return 0;
    Physics2DWorld& world = Physics2DWorld::Get();
    world.Sync(false);
    if (!world.world()) return 0;
    std::vector<Near>& found = NearScratch();
    found.clear();
    const b2Vec2 c(point.x * k, point.y * k);
    const float r = radius * k;
    CircleProbe probe(world, c, r, layerMask, found);
    b2AABB box;
    box.lowerBound = c - b2Vec2(r, r);
    box.upperBound = c + b2Vec2(r, r);
    world.world()->QueryAABB(&probe, box);
    // Once per collider (a capsule has three pieces), at its nearest piece.
    std::sort(found.begin(), found.end(), [](const Near& a, const Near& b) {
        // Creation order puts the pieces of one collider side by side with the nearest first,
        // which is what unique needs to keep the right one. Pieces A 0.5, B 0.2, A 0.2 with A
        // older become A 0.2, A 0.5, B 0.2, and then A 0.2, B 0.2.
        const uint64_t oa = a.collider->creationOrder(), ob = b.collider->creationOrder();
        return oa < ob || (oa == ob && a.distance < b.distance);
    });
    found.erase(std::unique(found.begin(), found.end(), [](const Near& a, const Near& b) { return a.collider == b.collider; }),
                found.end());
    // The list is in creation order here, and a stable sort keeps that order among equal
    // distances.
    std::stable_sort(found.begin(), found.end(), [](const Near& a, const Near& b) { return a.distance < b.distance; });
    for (const Near& n : found) results.emplace_back(n.collider);
    return static_cast<int>(results.size());
}

std::vector<Collider2DRef> Physics2D::OverlapCircleAll(glm::vec2 point, float radius, uint32_t layerMask) {
    std::vector<Collider2DRef> results;
    OverlapCircleAll(point, radius, layerMask, results);
    return results;
}

Collider2DRef Physics2D::OverlapCircle(glm::vec2 point, float radius, uint32_t layerMask) {
    static std::vector<Collider2DRef> results;
    OverlapCircleAll(point, radius, layerMask, results);
    Collider2DRef first = results.empty() ? Collider2DRef() : results.front();
    // Drops the references so that none linger in the static list, while its capacity stays for
    // the next call.
    results.clear();
    return first;
}

void Physics2D::RegisterComponentTypes() {
    ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D");
    ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D");
    ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
    ComponentRegistry::Register<CapsuleCollider2D>("CapsuleCollider2D");
    ComponentRegistry::Register<PolygonCollider2D>("PolygonCollider2D");
}

} // namespace Engine
