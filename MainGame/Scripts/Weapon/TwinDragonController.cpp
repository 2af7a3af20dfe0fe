/*
 * Flies a jointed dragon along waypoints that dive in from outside the planet, wander over a
 * sphere around it and climb away again. StartMove moves only the root and leaves the body to the
 * IK rig; StartMoveAllSegments turns the rig off, detaches the body and sends root and segments
 * down the same path separately. Both rebuild the shared wayPoints and call AttachBody first, so a
 * body left out by an earlier flight is home before it is posed. Disabling the dragon ends its
 * coroutines and tweens and brings a detached body back.
 */
#include "MainGame/Scripts/Weapon/TwinDragonController.h"

#include <cmath>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "Engine/Animation/Animator.h"
#include "Engine/Animation/IKRig.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

namespace {
const glm::vec3 kCentre(0);

glm::vec3 Unit(const glm::vec3& v) { return WeaponUltil::DirectionTo(kCentre, v); }

// Local pose of body segment i when the dragon flies as a whole (the rig then takes over).
glm::vec3 SegmentOffset(int i, float previousY) {
    if (i == 0) return {0, -0.1f, 0.15f};
    // StartMove feeds each returned y into the next call: segments 0 to 24 sit at -0.1, then the
    // tail rises by 0.03 a segment, so 25 is at -0.07 and 26 at -0.04.
    const float y = previousY + (i > 24 ? 0.03f : 0.0f);
    const float z = i <= 2 ? 0.15f : i <= 7 ? 0.024f : i <= 24 ? 0.08f : 0.0f;
    return {0, y, z};
}

// Local pose of body segment i when every segment follows the path on its own.
glm::vec3 SegmentOffsetDetached(int i, float previousY) {
    if (i == 0) return {0, -0.1f, 0.15f};
    // The drops add up along the body: -0.6 for segment 1, -1.1 for segment 2, -1.45 for segment
    // 3, so the segments start spaced apart.
    if (i <= 2) return {0, previousY - 0.5f, 0.15f};
    if (i <= 7) return {0, previousY - 0.35f, 0.024f};
    if (i <= 24) return {0, previousY - 0.3f, 0.08f};
    return {0, previousY - 0.23f, 0};
}
} // namespace

void TwinDragonController::Awake() { GetObjectComponents(); }

// Also records the body's parent, sibling index and local pose for AttachBody, so it must run
// while the body is attached. The head and the rig may be absent here; a missing body or animator
// throws.
void TwinDragonController::GetObjectComponents() {
    trContainBody = TransformUltil::FindTransformRecursive(transform(), "Body");
    if (!trContainBody) throw std::runtime_error("TwinDragonController needs a child \"Body\"");
    trBodys.assign(trContainBody->children().begin(), trContainBody->children().end());
    containHead = TransformUltil::FindTransformRecursive(transform(), "containHead");
    m_animator = gameObject()->GetComponent<Engine::Animator>();
    if (!m_animator) throw std::runtime_error("TwinDragonController needs an Animator");
    rig_ = gameObject()->GetComponent<Engine::IKRig>();
    body_ = trContainBody->gameObject();
    bodyParent_ = trContainBody->parent();
    bodySibling_ = trContainBody->GetSiblingIndex();
    bodyPosition_ = trContainBody->localPosition();
    bodyRotation_ = trContainBody->localRotation();
    bodyScale_ = trContainBody->localScale();
}

void TwinDragonController::OnDisable() {
    BaseWeaponController::OnDisable();
    StopAllCoroutines();
    corouLaserHeadLeft.Reset();
    corouLaserHeadRight.Reset();
    Engine::Tweens::Kill(transform());
    // A body left detached would stay in the world, still following its path.
    AttachBody();
}

// The rig is demanded when a flight starts, not in Awake: a dragon without one still wakes, but
// both start methods throw.
Engine::IKRig& TwinDragonController::Rig() {
    if (!rig_) throw std::runtime_error("TwinDragonController needs an IKRig on its object");
    return *rig_;
}

void TwinDragonController::AttachBody() {
    if (!bodyDetached_) return;
    bodyDetached_ = false;
    if (!body_) {
        // Gone with the scene it was left in: the dragon flies on without one.
        trContainBody = nullptr;
        trBodys.clear();
        return;
    }
    // The segments carry their own path tweens, which killing the root's tween does not stop.
    for (Engine::Transform* segment : trBodys) Engine::Tweens::Kill(segment);
    // The parent comes first, because the recorded index and local pose only have meaning under
    // it.
    trContainBody->SetParent(bodyParent_, false);
    trContainBody->SetSiblingIndex(bodySibling_);
    trContainBody->SetLocalPosition(bodyPosition_);
    trContainBody->SetLocalRotation(bodyRotation_);
    trContainBody->SetLocalScale(bodyScale_);
}

void TwinDragonController::StartMove(const glm::vec3& pointStart) {
    StopAllCoroutines();
    Engine::IKRig& rig = Rig();
    // The rig stays off while the segments get their starting pose and comes back on just before
    // the path begins.
    rig.SetEnabled(false);
    StartCoroutine(ieFrequence());
    AttachBody();

    wayPoints.clear();
    const glm::vec3 n = Unit(pointStart);
    // Points 0 to 3 are the dive along one line down to the sphere, so point 4 is the first one of
    // the first leg. The bend and the roll below rely on these indices.
    for (float d : {35.0f, 25.0f, 17.0f, kWanderRadius}) wayPoints.push_back(n * d);
    Engine::Transform* t = transform();
    Engine::Tweens::Kill(t);
    t->SetPosition(n * kStartDistance);

    // The upper bound is left out: 6, 7 or 8 legs.
    const int legs = Engine::Random::Range(6, 9);
    for (int i = 0; i < legs; ++i) {
        const glm::vec3 last = wayPoints.back();
        glm::vec3 c = Unit(WeaponUltil::InsideUnitSphere()) * kWanderRadius;
        // Bounded: a source that keeps answering near the entry must not hang the game.
        for (int draws = 1; i == 0 && draws < kMaxFirstLegDraws && glm::distance(c, last) < kMinFirstLeg; ++draws) {
            c = Unit(WeaponUltil::InsideUnitSphere()) * kWanderRadius;
        }
        const int m = int(std::nearbyint(glm::distance(c, last) / kStepLength));  // halves to even
        // A chord of 9 units gives m = 5: four points in between, at 0.2 to 0.8, then c itself.
        // With m at 0 or 1 only c is added.
        for (int j = 1; j < m; ++j) {
            const float f = glm::clamp(float(j) / float(m), 0.0f, 1.0f);
            const glm::vec3 v = Unit(last + (c - last) * f);
            // The first leg gets no jitter; its direction sets the bend and the roll below. Later
            // points are jittered and then put back on the sphere.
            const glm::vec3 e = i > 0 ? WeaponUltil::InsideUnitSphere() : glm::vec3(0);
            wayPoints.push_back(Unit(v * kWanderRadius + e * kJitter) * kWanderRadius);
        }
        wayPoints.push_back(c);
    }
    wayPoints.push_back(Unit(wayPoints.back()) * kExitDistance);

    // An S-bend into the first leg.
    wayPoints[2] += 2.0f * Unit(wayPoints[3] - wayPoints[4]);
    // Points 2 and 1 are pushed 2 units in opposite directions along the first leg, so the dive
    // swings one way and then the other.
    wayPoints[1] += 2.0f * Unit(wayPoints[4] - wayPoints[3]);

    const glm::vec3 firstLeg = wayPoints[4] - wayPoints[3];
    // An axis square to both the first leg and the dive. When those are parallel there is no such
    // axis, and the check keeps the present rotation.
    const glm::vec3 right = Unit(glm::cross(firstLeg, wayPoints[3] - wayPoints[2]));
    if (right != glm::vec3(0)) t->SetRight(right);
    if (glm::dot(firstLeg, t->up()) < 0) {
        t->Rotate(glm::vec3(0, 0, 1), 180, Engine::Space::Self);
        Engine::Debug::Log("flip");
    }

    float y = 0;
    for (int i = 0; i < int(trBodys.size()); ++i) {
        const glm::vec3 p = SegmentOffset(i, y);
        trBodys[i]->SetLocalPosition(p);
        if (i > 0) trBodys[i]->SetLocalEulerAngles({-90, 0, 0});
        y = p.y;
    }
    rig.SetEnabled(true);

    // SetSpeedBased makes kSpeed units per second instead of a duration, so longer routes take
    // longer.
    auto path = Engine::Tweens::Path(t, wayPoints, kSpeed);
    path->SetOrientToPath();
    path->SetSpeedBased();
    path->SetEase(cuverMove);
    path->OnComplete([this] { WeaponUltil::Despawn(gameObject()); });
}

void TwinDragonController::StartMoveAllSegments() {
    Engine::Transform* t = transform();
    // One path at a time: an earlier flight's tweens would fight this one.
    Engine::Tweens::Kill(t);
    AttachBody();

    wayPoints.clear();
    const glm::vec3 n = Unit(WeaponUltil::InsideUnitSphere());
    for (float d : {35.0f, 22.0f, kSegmentsRadius}) wayPoints.push_back(n * d);
    t->SetPosition(n * kSegmentsStartDistance);
    const glm::vec3 up = Unit(wayPoints[1] - wayPoints[0]);
    if (up != glm::vec3(0)) t->SetUp(up);

    for (int i = 0; i < kSegmentsLegs; ++i) {
        const glm::vec3 last = wayPoints.back();
        const glm::vec3 c = Unit(WeaponUltil::InsideUnitSphere()) * kSegmentsRadius;
        // A chord of 3.5 units is 1.94 steps and becomes 1, so only c is added; StartMove would
        // round it to 2.
        const int m = int(glm::distance(c, last) / kStepLength);  // the fraction cut off
        for (int j = 1; j < m; ++j) {
            const float f = glm::clamp(float(j) / float(m), 0.0f, 1.0f);
            // The jitter is added after the projection, so these points lie between 10.3 and 11.7
            // units from the centre.
            wayPoints.push_back(Unit(last + (c - last) * f) * kSegmentsRadius + WeaponUltil::InsideUnitSphere() * kJitter);
        }
        wayPoints.push_back(c);
    }
    wayPoints.push_back(Unit(wayPoints.back()) * kExitDistance);

    Rig().SetEnabled(false);
    if (trContainBody) {
        // The body keeps its world pose and stays behind as the root flies off. Left attached, the
        // segments would be carried by the root's path on top of their own.
        trContainBody->SetParent(nullptr, true);
        bodyDetached_ = true;
    }
    float y = 0;
    for (int i = 0; i < int(trBodys.size()); ++i) {
        const glm::vec3 p = SegmentOffsetDetached(i, y);
        trBodys[i]->SetLocalPosition(p);
        trBodys[i]->SetLocalEulerAngles({-90, 0, 0});
        y = p.y;
    }

    FollowPath(t);
    for (Engine::Transform* segment : trBodys) {
        Engine::Tweens::Kill(segment);
        FollowPath(segment);
    }
}

void TwinDragonController::FollowPath(Engine::Transform* t) {
    auto path = Engine::Tweens::Path(t, wayPoints, kSpeed);
    path->SetOrientToPath(true, {0, 0, 1}, {0, 1, 0});
    path->SetSpeedBased();
    path->SetEase(Engine::Ease::Linear);
}

void TwinDragonController::StopLaserHeadLeft() {
    if (corouLaserHeadLeft.IsRunning()) StopCoroutine(corouLaserHeadLeft);
    corouLaserHeadLeft.Reset();
}

void TwinDragonController::StopLaserHeadRight() {
    if (corouLaserHeadRight.IsRunning()) StopCoroutine(corouLaserHeadRight);
    corouLaserHeadRight.Reset();
}

// The first attack comes 9 to 15 seconds after StartMove, the later ones 6 to 9 seconds apart. The
// loop has no exit of its own and runs until StopAllCoroutines.
Engine::Routine TwinDragonController::ieFrequence() {
    co_await Engine::WaitForSeconds{Engine::Random::Range(3.0f, 6.0f)};
    while (true) {
        co_await Engine::WaitForSeconds{Engine::Random::Range(6.0f, 9.0f)};
        m_animator->Play(AnimKey_Attack, 0, 0);
    }
}

void TwinDragonController::VisitFields(Engine::FieldVisitor& v) { v.Field("cuverMove", cuverMove); }
