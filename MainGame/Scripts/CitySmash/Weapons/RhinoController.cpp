/*
 * Runs the charge as an endless coroutine that collisions steer through isStop. StartRun puts the
 * rhino at the edge of the run and starts ieRun, which waits a second, turns toward the target and
 * keeps renewing the speed. OnCollisionEnter breaks what was hit and sets isStop; the loop notices
 * it at its next tick, backs off and clears it. cntAttack holds the blows left in this life, and
 * delayed despawns end it.
 */
#include "MainGame/Scripts/CitySmash/Weapons/RhinoController.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Physics3D/Collision.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/CitySmash/BaseAnimalController.h"
#include "MainGame/Scripts/CitySmash/BaseCarController.h"
#include "MainGame/Scripts/CitySmash/CityDraws.h"
#include "MainGame/Scripts/CitySmash/GroupFractionController.h"
#include "MainGame/Scripts/CitySmash/Weapons/ProjectileFlight.h"
#include "MainGame/Scripts/Config/Tags.h"

namespace CitySmash {

namespace {

// Drops the height so that headings are worked out on the ground plane.
glm::vec3 Flat(const glm::vec3& v) { return {v.x, 0, v.z}; }

} // namespace

void RhinoController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("maxAttack", maxAttack);
    v.Field("speedRun", speedRun);
}

void RhinoController::Awake() {
    BaseWeaponController::Awake();
    m_rigibody = GetComponent<Engine::Rigidbody>();
    // Only the first child is searched for an animator; without one, Play does nothing and the
    // rhino runs unanimated.
    if (transform()->childCount() > 0) m_animator = transform()->GetChild(0)->gameObject()->GetComponent<Engine::Animator>();
}

void RhinoController::OnEnable() {
    BaseWeaponController::OnEnable();
    // Reset on each enable rather than in Awake, because a pooled rhino comes back with the values
    // of its last run.
    cntAttack = maxAttack;
    isStop = false;
    isMoveOut = false;
    DelayDespawn(kLifeSeconds);
}

void RhinoController::OnDisable() {
    BaseWeaponController::OnDisable();
    StopAllCoroutines();
}

// Starts on the far side of the map centre from the target, so the run crosses the middle. A
// target at (30, 0, 40) gives u = (-0.6, 0, -0.8) and a start at (-30, 3, -40). A target at the
// centre itself falls back to the side the rhino is on now, then to the x axis.
glm::vec3 RhinoController::SpawnPoint(const glm::vec3& target, const glm::vec3& current) {
    glm::vec3 u = ProjectileFlight::Direction(glm::vec3(0), Flat(-target));
    if (u == glm::vec3(0)) u = ProjectileFlight::Direction(glm::vec3(0), Flat(current));
    if (u == glm::vec3(0)) u = {1, 0, 0};
    return kSpawnDistance * u + glm::vec3(0, 3, 0);
}

glm::vec3 RhinoController::RunDirection(const glm::vec3& from, const glm::vec3& target) {
    const glm::vec3 d = ProjectileFlight::Direction(Flat(from), Flat(target));
    if (d != glm::vec3(0)) return d;
    // Standing over its target: run on through the centre.
    const glm::vec3 back = ProjectileFlight::Direction(Flat(from), glm::vec3(0));
    // At the centre there is no way back either, so a fixed axis keeps the result non-zero.
    return back != glm::vec3(0) ? back : glm::vec3(-1, 0, 0);
}

void RhinoController::ZeroVelocities() {
    if (!m_rigibody) return;
    m_rigibody->SetVelocity(glm::vec3(0));
    m_rigibody->SetAngularVelocity(glm::vec3(0));
}

void RhinoController::Play(const std::string& state, int layer) {
    if (m_animator) m_animator->Play(state, layer, 0);
}

void RhinoController::StartRun(const glm::vec3& _targetpos) {
    targetPos = _targetpos;
    ZeroVelocities();
    transform()->SetPosition(SpawnPoint(targetPos, transform()->position()));
    StartCoroutine(ieRun());
}

Engine::Routine RhinoController::ieRun() {
    co_await Engine::WaitForSeconds{1};
    // Tilt and motion picked up during the wait are cleared before the heading is set. Rotation is
    // frozen only afterwards, so contacts cannot turn the rhino off its line.
    transform()->SetRotation(glm::quat(1, 0, 0, 0));
    ZeroVelocities();
    transform()->SetRight(RunDirection(transform()->position(), targetPos));
    if (m_rigibody) m_rigibody->SetConstraints(Engine::FreezeRotation);
    Play(AnimKey_Run, 0);
    for (;;) {
        const float s = CityDraws::Range(speedRun, speedRun + 1);
        // The run follows the right axis, not forward. The speed is set again every 0.2 to 0.3
        // seconds because contacts slow the body; a blow is therefore answered with up to that
        // much delay.
        if (m_rigibody) m_rigibody->SetVelocity((transform()->right() + 0.1f * transform()->up()) * s);
        co_await Engine::WaitForSeconds{CityDraws::Range(0.2f, 0.3f)};
        if (!isStop) continue;
        // Back off along its own axis, whichever way it runs.
        const glm::vec3 back = -transform()->right();
        if (m_rigibody) {
            m_rigibody->SetVelocity(4.5f * back);
            m_rigibody->SetAngularVelocity(glm::vec3(0));
        }
        co_await Engine::WaitForSeconds{2};
        Play(AnimKey_WalkBack, 0);
        const int steps = CityDraws::Range(6, 15);
        // Steps of 0.2 seconds make the walk back last roughly 1.2 to 3 seconds.
        for (int i = 0; i < steps; ++i) {
            if (m_rigibody) m_rigibody->SetVelocity(2.0f * back);
            co_await Engine::WaitForSeconds{0.2f};
        }
        // Until this point further hits still use up blows and break pieces, but they cannot start
        // another back-off.
        isStop = false;
        Play(AnimKey_Run, 0);
    }
}

void RhinoController::OnCollisionEnter(const Engine::Collision& collision) {
    Engine::GameObject* other = collision.gameObject;
    if (!other || !gameObject()->activeInHierarchy()) return;
    if (other->CompareTag(Tags::Car)) {
        if (auto* car = other->GetComponent<BaseCarController>()) car->StopCar(true);
        return;
    }
    if (other->CompareTag(Tags::Animal)) {
        if (auto* animal = other->GetComponent<BaseAnimalController>()) animal->Died();
        return;
    }
    auto* piece = other->GetComponent<GroupFractionController>();
    // Ground is ruled out by tag even if it has a piece component; otherwise merely standing on it
    // would use up the blows.
    if (!piece || other->CompareTag(Tags::Ground)) return;
    // Trees break without costing a blow or stopping the run.
    if (piece->isTree) {
        Play(AnimKey_Attack, 1);
        piece->ForceBreak();
        return;
    }
    // With maxAttack at 3, the fourth building contact lands here: the piece is left standing and
    // the leaving delay begins. isMoveOut keeps later contacts from starting that delay again.
    if (cntAttack <= 0) {
        Play(AnimKey_Attack, 1);
        if (!isMoveOut) {
            isMoveOut = true;
            DelayDespawn(kLeaveSeconds);
        }
        return;
    }
    --cntAttack;
    piece->ForceBreak();
    if (isStop) return;
    // Only the first blow of a back-off hits hard.
    piece->ExplosionDamage(kBlowForce, kBlowRadius, transform()->position());
    isStop = true;
    Play(AnimKey_TakeDamage, 0);
}

} // namespace CitySmash
