/*
 * Drives a car with a coroutine that runs DriveStep every 0.15 s: it sets the velocity while the
 * way is clear and moves the car to the opposite edge once it has left the range. StopCar ends
 * that loop and sets isStoped, after which further hits and explosions do nothing until ResetState
 * clears it. Driving, wrapping and restarting all rely on the pose and heading from RecordStart,
 * so ResetState records them itself when Start has not run yet.
 */
#include "MainGame/Scripts/CitySmash/BaseCarController.h"

#include "Engine/Physics3D/Collision.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/CitySmash/CityShell.h"
#include "MainGame/Scripts/CitySmash/CitySmashMgr.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Manager/PrefabsMgr.h"
#include "MainGame/Scripts/Utils/SimplePool.h"
#include "MainGame/Scripts/Utils/UltilsFuntion.h"

namespace CitySmash {

namespace {

// Looks at immediate children only, not deeper, and returns the first with that name, or null;
// callers have to cope with a missing child.
Engine::Transform* DirectChild(Engine::Transform* t, std::string_view name) {
    for (Engine::Transform* c : t->children()) {
        if (c->gameObject()->name() == name) return c;
    }
    return nullptr;
}

} // namespace

// Without a manager both outputs stay unwritten, so they may be read only after a true result.
bool BaseCarController::MoveRange(glm::vec3& minRange, glm::vec3& maxRange) {
    const CitySmashMgr* mgr = CitySmashMgr::instance;
    if (!mgr) return false;
    minRange = mgr->minRangeCarMove;
    maxRange = mgr->maxRangeCarMove;
    return true;
}

bool BaseCarController::WrapTarget(const glm::vec3& p, const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& start,
                                   glm::vec3& to) {
    // The other two coordinates come from the start pose, which puts a car that drifted back in
    // its lane. With x from -50 to 50 and a start of (0, 1, 20), a car at x 51 goes to (-50, 1,
    // 20). The tests are strict, so a car placed exactly on an edge is not wrapped again.
    if (p.x > hi.x) to = {lo.x, start.y, start.z};
    else if (p.x < lo.x) to = {hi.x, start.y, start.z};
    else if (p.z < lo.z) to = {start.x, start.y, hi.z};
    else if (p.z > hi.z) to = {start.x, start.y, lo.z};
    else return false;
    return true;
}

void BaseCarController::VisitFields(Engine::FieldVisitor& v) { v.Field("speed", speed); }

void BaseCarController::Awake() {
    m_rigibody = GetComponent<Engine::Rigidbody>();
    trPointRaycast = DirectChild(transform(), "pointRaycast");
    trFirePoint = DirectChild(transform(), "firePoint");
}

void BaseCarController::OnEnable() {
    if (GameEvents* events = CityShell::Events()) events->onRestartCityDestroy.Add(this, &BaseCarController::ResetState);
}

void BaseCarController::OnDisable() {
    if (GameEvents* events = CityShell::Events()) events->onRestartCityDestroy.Remove(this, &BaseCarController::ResetState);
    StopAllCoroutines();
    corouMove.Reset();
}

void BaseCarController::Start() {
    // The loader poses a car after creating it: the start pose is the one it has now.
    RecordStart();
    // A hit or a restart may come before Start: a stopped car has to stay stopped, and a loop that
    // ResetState began must not be begun again.
    if (!isStoped && !corouMove.IsRunning()) StartMove();
}

void BaseCarController::RecordStart() {
    Engine::Transform* t = transform();
    // A small lift is added to the heading: a level car facing +x at speed 4 gets the velocity (4,
    // 0.4, 0).
    defDirectionMove = t->right() + 0.1f * glm::vec3(0, 1, 0);
    defWorldPos = t->position();
    defWorldRot = t->rotation();
    recorded_ = true;
}

void BaseCarController::StartMove() {
    if (!gameObject()->activeInHierarchy()) return;
    // Ends a loop that is still running, so that two never drive the same car.
    StopCoroutine(corouMove);
    corouMove = StartCoroutine(ieMoving());
}

Engine::Routine BaseCarController::ieMoving() {
    for (;;) {
        DriveStep();
        co_await Engine::WaitForSeconds{kStepSeconds};
    }
}

void BaseCarController::DriveStep() {
    if (!m_rigibody) return;
    // A car without a nose child is never given a velocity here; it is only wrapped.
    if (trPointRaycast) {
        // The capsule's ends lie 0.2 and 3 ahead and its radius is 0.2, so it covers the way from
        // the nose itself (0.2 - 0.2) to 3.2 ahead.
        const glm::vec3 nose = trPointRaycast->position();
        const glm::vec3 ahead = trPointRaycast->right();
        // Anything ahead (a car, a block): coast and wait.
        if (!Engine::Physics::CheckCapsule(nose + kLookFrom * ahead, nose + kLookTo * ahead, kLookRadius,
                                           LayermaskMgr::maskDebris())) {
            m_rigibody->SetVelocity(defDirectionMove * speed);
        }
    }
    glm::vec3 lo, hi;
    if (!MoveRange(lo, hi)) return;
    glm::vec3 to;
    if (!WrapTarget(transform()->position(), lo, hi, defWorldPos, to)) return;
    // This also drops the velocity set earlier in the same step: a wrapped car is not driven on
    // until the next step has looked ahead from the new place.
    m_rigibody->SetVelocity({0, 0, 0});
    m_rigibody->SetAngularVelocity({0, 0, 0});
    transform()->SetPositionAndRotation(to, defWorldRot);
}

void BaseCarController::StopCar(bool isFire) {
    if (isStoped) return;
    if (m_rigibody) {
        m_rigibody->SetVelocity({0, 0, 0});
        m_rigibody->SetAngularVelocity({0, 0, 0});
        // Driving cars have their rotation frozen; a stopped one may tumble. ResetState freezes it
        // again.
        m_rigibody->SetConstraints(Engine::RigidbodyConstraintsNone);
    }
    isStoped = true;
    StopCoroutine(corouMove);
    corouMove.Reset();
    // The fire point is empty, so the car gets exactly one fire.
    if (isFire) UltilsFuntion::SpawnFireEffectInside(trFirePoint ? trFirePoint : transform());
}

void BaseCarController::Explosion() {
    // This has to be tested before StopCar, which sets the flag itself. It also means that a car
    // already stopped by debris gives no explosion effect later.
    if (isStoped) return;
    StopCar(true);
    if (!GameMgr::instance || !GameMgr::instance->prefabMgr) return;
    const auto& effect = GameMgr::instance->prefabMgr->GetPrefab(PrefabName::CarExplosion);
    if (effect) SimplePool::Spawn(effect, transform()->position(), glm::quat(1, 0, 0, 0));
}

void BaseCarController::OnCollisionEnter(const Engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag("debris")) StopCar(true);
}

void BaseCarController::ResetState() {
    if (!gameObject()->activeInHierarchy()) return;
    // Without a recorded pose the car would be sent to the default one at the world origin.
    if (!recorded_) RecordStart();
    isStoped = false;
    StopAllCoroutines();
    corouMove.Reset();
    if (m_rigibody) {
        m_rigibody->SetVelocity({0, 0, 0});
        m_rigibody->SetAngularVelocity({0, 0, 0});
        m_rigibody->SetConstraints(Engine::FreezeRotation);
    }
    // The pose is set before the loop starts, since the first step looks ahead from wherever the
    // nose is then.
    transform()->SetPositionAndRotation(defWorldPos, defWorldRot);
    StartMove();
}

} // namespace CitySmash
