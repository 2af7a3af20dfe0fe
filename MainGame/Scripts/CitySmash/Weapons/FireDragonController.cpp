/*
 * Flies a dragon along a chain of path tweens, where each leg's completion callback starts the
 * next: the approach, a few wandering legs, then the exit and the return to the pool. Attacks are
 * only requested by the flight code, through isStartAttack; an animation event picks the request
 * up and plays the attack. Other events reach PlayParticle and StopParticle to switch the flame.
 */
#include "MainGame/Scripts/CitySmash/Weapons/FireDragonController.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Debug.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Tween/PathTween.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/CitySmash/CityDraws.h"
#include "MainGame/Scripts/CitySmash/Weapons/ProjectileFlight.h"
#include "MainGame/Scripts/CitySmash/Weapons/WeaponParts.h"
#include "MainGame/Scripts/Effect/MySpawnParticle.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

namespace CitySmash {

namespace {

// A horizontal unit direction, +x when there is none.
glm::vec3 Heading(float x, float z) {
    // Direction gives a zero vector when both points coincide, as for a target at the map's
    // origin; the fallback keeps the start and exit points away from the centre.
    const glm::vec3 u = ProjectileFlight::Direction(glm::vec3(0), glm::vec3(x, 0, z));
    return u == glm::vec3(0) ? glm::vec3(1, 0, 0) : u;
}

} // namespace

void FireDragonController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("cuverMove", cuverMove);
    v.Field("speed", speed);
    v.Field("heghtFlying", heghtFlying);
    v.Field("flameParticle", flameParticle);
    v.Field("trContainTails", trContainTails);
}

void FireDragonController::Awake() {
    BaseWeaponController::Awake();
    for (Engine::Transform* c : transform()->children()) {
        // Without a direct child of this name m_animator stays null, and attack requests are then
        // used up without an animation.
        if (c->gameObject()->name() == "Contain") m_animator = c->gameObject()->GetComponent<Engine::Animator>();
    }
    // The container itself is entry 0, and the two pose lists share the order of trTails. OnEnable
    // relies on those matching indices to put each part back.
    trTails.clear();
    if (trContainTails) {
        trTails.push_back(trContainTails);
        WeaponParts::CollectActive(trContainTails, trTails);
    }
    tailsLocalPos.clear();
    tailsLocalRot.clear();
    for (Engine::Transform* t : trTails) {
        tailsLocalPos.push_back(t->localPosition());
        tailsLocalRot.push_back(t->localRotation());
    }
}

void FireDragonController::OnEnable() {
    BaseWeaponController::OnEnable();
    Engine::Tweens::Kill(transform());
    isStartAttack = false;
    // A count of n gives n + 1 wandering legs before the exit, because the callback in MoveRandom
    // leaves only once it reads 0.
    cntMoveRandom = CityDraws::Range(1, 3);
    // The tail parts may have been moved or turned in the last flight, so a reused dragon starts
    // from the pose saved in Awake.
    for (size_t i = 0; i < trTails.size(); ++i) {
        trTails[i]->SetLocalPosition(tailsLocalPos[i]);
        trTails[i]->SetLocalRotation(tailsLocalRot[i]);
    }
}

void FireDragonController::OnDisable() {
    BaseWeaponController::OnDisable();
    Engine::Tweens::Kill(transform());
    // The dragon can be disabled in mid-breath, before the event that would stop the flame.
    if (flameParticle) flameParticle->Stop();
}

glm::vec3 FireDragonController::ApproachEnd(const glm::vec3& target, const glm::vec3& from, float height) {
    // The target's own height is dropped, which keeps the approach level.
    const glm::vec3 over(target.x, height, target.z);
    return over + kStopShort * ProjectileFlight::Direction(over, from);
}

glm::vec3 FireDragonController::Jitter(float range) const {
    return {CityDraws::Range(-range, range), 0, CityDraws::Range(-range, range)};
}

void FireDragonController::Fly(std::vector<glm::vec3> path, float speedScale, float delay, std::function<void()> done) {
    // The scale multiplies the base speed: with the default 12 the approach flies at 12 and the
    // later legs, at 0.5, fly at 6.
    auto tween = Engine::Tweens::Path(transform(), std::move(path), speed * speedScale);
    tween->SetOrientToPath(true);
    tween->SetSpeedBased(true)->SetDelay(delay)->OnComplete(std::move(done));
    // A template without a curve flies at an even pace instead of hanging in place.
    if (cuverMove.length() > 0) tween->SetEase(cuverMove);
}

void FireDragonController::Apear(const glm::vec3& _targetPos) {
    transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // The start lies across the map's origin from the target. For a target at (10, 0, 0), leaving
    // out the random offset, the dragon starts at (-70, 30, 0) and stops at (-5, 30, 0), 15 short
    // of the point above the target.
    const glm::vec3 u = Heading(-_targetPos.x, -_targetPos.z);
    const glm::vec3 start = kApproachDistance * u +
                            glm::vec3(CityDraws::Range(-3.0f, 3.0f), heghtFlying, CityDraws::Range(-3.0f, 3.0f));
    transform()->SetPosition(start);
    const glm::vec3 end = ApproachEnd(_targetPos, start, heghtFlying);
    Fly({start, start + 0.3f * (end - start), start + 0.6f * (end - start), end}, 1, 0, [this] {
        // The first attack request; the delay passed next holds the dragon in place for 6 seconds
        // before it wanders.
        isStartAttack = true;
        MoveRandom(kBreathHold);
    });
}

void FireDragonController::MoveRandom(float delay) {
    const glm::vec3 p = transform()->position();
    const glm::vec3 f = transform()->forward();
    const float k = CityDraws::Range(9.0f, 11.0f);
    // Only the horizontal part of the forward axis is used and Jitter adds no height, so the whole
    // leg stays at the current altitude.
    const glm::vec3 ahead(p.x + f.x * k, p.y, p.z + f.z * k);
    const glm::vec3 a = p + 0.3f * (ahead - p) + Jitter(1);
    const glm::vec3 b = p + 0.6f * (ahead - p) + Jitter(1);
    // Ends the leg nearer the map's origin than it began: from (10, 30, 5) it returns to about (8,
    // 30, 4), give or take 1 on each axis. This keeps repeated legs from drifting off the map.
    const glm::vec3 back = glm::vec3(0.8f * p.x, p.y, 0.8f * p.z) + Jitter(1);
    Fly({p, a, b, ahead, back}, 0.5f, delay, [this] {
        // Traced from a count of 2: the first leg ends at 2 and flies on at once, the second ends
        // at 1 and requests the second attack with another hold, and the third ends at 0 and
        // leaves.
        if (cntMoveRandom == 1) {
            MoveRandom(kBreathHold);
            isStartAttack = true;
        } else if (cntMoveRandom <= 0) {
            MoveOut(0);
        } else {
            MoveRandom(0);
        }
        // Lowered after the branch, so the value tested belongs to the leg that has just ended.
        --cntMoveRandom;
    });
}

void FireDragonController::MoveOut(float delay) {
    const glm::vec3 p = transform()->position();
    const glm::vec3 ahead = p + transform()->forward() * CityDraws::Range(8.0f, 10.0f);
    const glm::vec3 a = p + 0.3f * (ahead - p) + Jitter(3);
    const glm::vec3 b = p + 0.6f * (ahead - p) + Jitter(3);
    // Measured from the map's origin, not from the dragon, in a random direction and at its
    // present height.
    const glm::vec3 away = kLeaveRadius * Heading(CityDraws::Range(-1.0f, 1.0f), CityDraws::Range(-1.0f, 1.0f)) +
                           glm::vec3(0, p.y, 0);
    Fly({p, a, b, ahead, away}, 0.5f, delay, [this] { SimplePool::Despawn(gameObject(), false); });
}

void FireDragonController::EndAnimFlyEvent() {
    if (!isStartAttack) return;
    // Cleared at once, so one request yields one attack however often the event repeats.
    isStartAttack = false;
    if (m_animator) m_animator->Play("Head_Attack", 1, 0);
}

void FireDragonController::PlayParticle() {
    Engine::Debug::Log("firing");
    if (flameParticle) flameParticle->Play(-1);
}

void FireDragonController::StopParticle() {
    Engine::Debug::Log("stop");
    if (flameParticle) flameParticle->Stop();
}

} // namespace CitySmash
