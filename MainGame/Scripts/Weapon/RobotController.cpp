/*
 * Drives the robot by tween callbacks and two coroutines. Apear starts the descent and, at the
 * same time, the timer that will end the visit. Once the robot is close enough to the origin it
 * turns to face it, and then MoveRandom begins a chain of hops while ieSpawnBullet fires on its
 * own clock. When the timer runs out, ieDelayMoveOut breaks both loops, turns the robot outward
 * and despawns it after the flight. The transforms and the animator found in Awake are used later
 * without null checks, so a missing one throws there.
 */
#include "MainGame/Scripts/Weapon/RobotController.h"

#include <algorithm>
#include <stdexcept>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Random.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

namespace {
Engine::Transform* Part(Engine::Transform* root, const char* name) {
    Engine::Transform* t = TransformUltil::FindTransformRecursive(root, name);
    if (!t) throw std::runtime_error(std::string("RobotController needs a child \"") + name + "\"");
    return t;
}
} // namespace

void RobotController::Awake() { GetObjectComponents(); }

void RobotController::GetObjectComponents() {
    trLeg1 = Part(transform(), "Leg1");
    trLeg2 = Part(transform(), "Leg2");
    pointGunLeft = Part(transform(), "pointGunLeft");
    pointGunRight = Part(transform(), "pointGunRight");
    pointGunMid = Part(transform(), "pointGunMid");
    m_animator = gameObject()->GetComponent<Engine::Animator>();
    if (!m_animator) throw std::runtime_error("RobotController needs an Animator");
}

// Stopping the coroutines ends both the firing and the leave timer; the handle is cleared so that
// it does not go on naming a stopped routine.
void RobotController::OnDisable() {
    BaseWeaponController::OnDisable();
    StopAllCoroutines();
    corouSpawnBullet.Reset();
}

void RobotController::Play(const std::string& state) {
    if (m_animator) m_animator->Play(state, 0, 0);
}

// Clears everything left from an earlier visit before starting. The move is watched each update
// and cut short once the robot is within 55 of the origin, so targetPos has to lie closer than
// that for the hops and the firing to begin. landed_ makes the switch happen once. The leave timer
// starts here, not on landing, so the default 20 seconds include the descent.
void RobotController::Apear(const glm::vec3& targetPos) {
    Play(KeyAnim_Idle);
    Engine::Transform* t = transform();
    Engine::Tweens::Kill(t);
    Engine::Tweens::Kill(trLeg1);
    Engine::Tweens::Kill(trLeg2);
    StopAllCoroutines();
    corouSpawnBullet.Reset();
    landed_ = false;
    Engine::Tweens::Move(t, targetPos, kLanding)->SetEase(curveMove)->OnUpdate([this] {
        if (landed_ || glm::length(transform()->position()) >= kLandedDistance) return;
        landed_ = true;
        Engine::Tweens::Kill(transform());
        Engine::Tweens::LookAt(transform(), glm::vec3(0), kTurn)->OnComplete([this] {
            MoveRandom();
            corouSpawnBullet = StartCoroutine(ieSpawnBullet());
        });
    });
    StartCoroutine(ieDelayMoveOut());
}

void RobotController::MoveRandom() {
    Engine::Transform* tr = transform();
    const glm::vec3 p = tr->position();
    const glm::vec3 u = WeaponUltil::InsideUnitSphere();
    const float k = Engine::Random::Range(3.0f, 5.0f);
    // The cross product is perpendicular to p and no longer than p, so the offset is a sideways
    // step of at most k times |p|. At full length with k = 3 the direction swings by atan(3),
    // about 72 degrees, and with k = 5 by about 79, so one hop stays under a quarter turn. The
    // result is then put 55 to 60 from the origin.
    const glm::vec3 target =
        WeaponUltil::DirectionTo(glm::vec3(0), p + k * glm::cross(u, p)) * float(Engine::Random::Range(55, 60));
    const float w = Engine::Random::Range(0.1f, 0.5f);
    Engine::Tweens::Move(tr, target, durationMoveRandom)
        ->SetDelay(w)
        ->SetEase(curveMove)
        ->OnUpdate([this] { transform()->LookAt(glm::vec3(0)); })
        ->OnComplete([this] { MoveRandom(); });
    // The hop's direction is taken in the robot's own frame before it moves, and q turns +z onto
    // it. A hop of almost no length has no direction to normalise, so the legs stay upright.
    const glm::vec3 local = tr->InverseTransformDirection(target - p);
    const glm::quat q = glm::length(local) > 1e-5f ? glm::rotation(glm::vec3(0, 0, 1), glm::normalize(local))
                                                   : glm::quat(1, 0, 0, 0);
    // A hop shorter than the swing has no time left between the two turns: back at once.
    const float backDelay = std::max(0.0f, durationMoveRandom - 4 * timeRotateLeg);
    // Leg and body tweens share the delay w, so they stay in step. With the default 3 second hop
    // the legs swing for 1.5 s, hold for 1 s and return in 0.5 s, finishing together with the hop.
    for (Engine::Transform* leg : {trLeg1, trLeg2}) {
        Engine::Tweens::LocalRotateQuaternion(leg, q, 3 * timeRotateLeg)
            ->SetDelay(w)
            ->SetEase(Engine::Ease::OutSine)
            ->OnComplete([leg, backDelay] {
                Engine::Tweens::LocalRotateQuaternion(leg, glm::quat(1, 0, 0, 0), timeRotateLeg)
                    ->SetDelay(backDelay)
                    ->SetEase(Engine::Ease::InSine);
            });
    }
}

Engine::Routine RobotController::ieSpawnBullet() {
    co_await Engine::WaitForSeconds{kFirstShot};
    while (true) {
        const int r = Engine::Random::Range(0, 100);
        // Of the 100 draws, 0 to 29 fire the left gun, 30 to 59 the right and the rest the middle
        // one. The side guns shoot a burst 0.1 s apart, the middle gun a single rocket; both then
        // share the pause of 2 to 3 seconds.
        if (r < 60) {
            const bool left = r < 30;
            Engine::Transform* gun = left ? pointGunLeft : pointGunRight;
            const std::string& anim = left ? KeyAnim_GunLeftAttack : KeyAnim_GunRightAttack;
            const int n = Engine::Random::Range(3, 6);
            for (int i = 0; i < n; ++i) {
                Play(anim);
                WeaponUltil::Spawn(PrefabName::SmallBulletRobot, gun->position(), gun->rotation());
                co_await Engine::WaitForSeconds{kShotGap};
            }
        } else {
            Play(KeyAnim_GunMidAttack);
            WeaponUltil::Spawn(PrefabName::RocketRobot, pointGunMid->position(), pointGunMid->rotation());
        }
        co_await Engine::WaitForSeconds{Engine::Random::Range(2.0f, 3.0f)};
    }
}

Engine::Routine RobotController::ieDelayMoveOut() {
    co_await Engine::WaitForSeconds{timeMoveAndAttack};
    trLeg1->SetLocalRotation(glm::quat(1, 0, 0, 0));
    trLeg2->SetLocalRotation(glm::quat(1, 0, 0, 0));
    Play(KeyAnim_Idle);
    Engine::Transform* t = transform();
    // The hop chain restarts itself on completion, so it must be killed before the leaving tweens
    // take over the transform.
    Engine::Tweens::Kill(t);
    Engine::Tweens::Kill(trLeg1);
    Engine::Tweens::Kill(trLeg2);
    // Only the firing routine is stopped, by its handle, since this function is itself a running
    // coroutine. The check covers a robot that never landed and so never started firing.
    if (corouSpawnBullet.IsRunning()) StopCoroutine(corouSpawnBullet);
    corouSpawnBullet.Reset();
    const glm::vec3 out = WeaponUltil::DirectionTo(glm::vec3(0), t->position());
    Engine::Tweens::LookAt(t, out * 150.0f, kTurn)->OnComplete([this, out] {
        Engine::Tweens::Move(transform(), out * kLeaveDistance, kLeave)->SetEase(curveMove)->OnComplete([this] {
            WeaponUltil::Despawn(gameObject());
        });
    });
}

void RobotController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("curveMove", curveMove);
    v.Field("timeMoveAndAttack", timeMoveAndAttack);
    v.Field("durationMoveRandom", durationMoveRandom);
}
