/*
 * Runs one pass of the ship as a chain of tweens, each leg starting the next when it completes.
 * StartMove picks the flight line and the firing flank and flies the entry; StartFiring then sets
 * that flank's guns going and flies the slow leg, whose end stops the shooting and starts the exit
 * that despawns the ship. Each firing gun runs two independent loops, a tween that re-aims it and
 * a coroutine that shoots. Neither loop ends by itself, so StartMove and OnDisable both stop
 * coroutines and kill tweens. The gun lists from Awake must be filled before a pass.
 */
#include "MainGame/Scripts/Weapon/MotherShipController.h"

#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>

#include "Engine/Core/Random.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

namespace {

// Fills both lists in one walk over the flank's children, so guns[i] and muzzles[i] belong
// together; StartFiring relies on that pairing. The lists are cleared first, so a repeated call
// leaves no duplicates. A muzzle is looked for only under a gun's first child.
void GatherGuns(Engine::Transform* ship, const char* flank, std::vector<Engine::Transform*>& guns,
                std::vector<Engine::Transform*>& muzzles) {
    Engine::Transform* group = TransformUltil::FindTransformRecursive(ship, flank);
    if (!group) throw std::runtime_error(std::string("MotherShipController needs the child \"") + flank + "\"");
    guns.clear();
    muzzles.clear();
    for (int i = 0; i < group->childCount(); ++i) {
        Engine::Transform* gun = group->GetChild(i);
        Engine::Transform* muzzle = gun->childCount() > 0 ? TransformUltil::FindTransformRecursive(gun->GetChild(0), "firePoint") : nullptr;
        if (!muzzle) throw std::runtime_error("MotherShipController: gun '" + gun->gameObject()->name() + "' has no \"firePoint\" under its first child");
        guns.push_back(gun);
        muzzles.push_back(muzzle);
    }
}

} // namespace

void MotherShipController::Awake() { GetObjectComponents(); }

void MotherShipController::GetObjectComponents() {
    GatherGuns(transform(), "gun left", trGunLefts, firePointLefts_);
    GatherGuns(transform(), "gun right", trGunRights, firePointRights_);
}

// Killing the tween also breaks the re-aiming chain, because the next aim is started only from the
// completion of the last. Both flanks are covered, as the earlier pass may have fired from the
// other one.
void MotherShipController::KillGunTweens() {
    for (Engine::Transform* gun : trGunLefts) Engine::Tweens::Kill(gun);
    for (Engine::Transform* gun : trGunRights) Engine::Tweens::Kill(gun);
}

void MotherShipController::OnDisable() {
    BaseWeaponController::OnDisable();
    StopAllCoroutines();
    KillGunTweens();
    // A leftover leg of the pass must not go on for a pooled ship.
    Engine::Tweens::Kill(transform());
}

void MotherShipController::StartMove(const glm::vec3& hitPos, const glm::vec3& campos, const glm::vec3& _camUp) {
    Engine::Transform* t = transform();
    // Nothing of an earlier pass goes on.
    Engine::Tweens::Kill(t);
    StopAllCoroutines();
    KillGunTweens();
    camUp = _camUp;
    // Only the direction of the point 60% of the way from the camera to the tap counts; its
    // distance from the origin is replaced by the random 60 to 75. With the camera at z = 200 and
    // the tap at z = 50, the point is z = 110 and the direction is +z.
    const glm::vec3 towards = WeaponUltil::DirectionTo(glm::vec3(0), campos + 0.6f * (hitPos - campos));
    targetpos = towards * float(Engine::Random::Range(60, 75));
    isMoveFromSideLeft = Engine::Random::Range(0, 100) < 50;
    // The sign mirrors the whole pass. With s = 1 the ship's offsets from targetpos along side run
    // 150 at the start, 10 after the entry, -15 after the firing leg and -150 at the exit; with s
    // = -1 they are negated.
    const float s = isMoveFromSideLeft ? -1.0f : 1.0f;
    const glm::vec3 side = WeaponUltil::DirectionTo(glm::vec3(0), glm::cross(targetpos, camUp));
    const glm::vec3 start = targetpos + s * side * kEntryDistance;
    t->SetPosition(start);
    t->LookAt(targetpos, camUp);
    if (t->childCount() > 0) {
        // The hull turns its firing flank toward the planet.
        Engine::Transform* hull = t->GetChild(0);
        const glm::vec3 out = WeaponUltil::DirectionTo(glm::vec3(0), targetpos);
        hull->LookAt(hull->position() + (isMoveFromSideLeft ? out : -out), camUp);
    }
    const glm::vec3 entry = targetpos + kShortOfTarget * WeaponUltil::DirectionTo(targetpos, start);
    Engine::Tweens::Move(t, entry, kEntryTime)->SetEase(Engine::Ease::InSine)->OnComplete([this, s, side] { StartFiring(s, side); });
}

// Runs when the entry tween completes. The firing leg goes from 10 before targetpos to 15 past it,
// 25 units at speed 5, so the guns have about 5 seconds. The completion callbacks copy s and side,
// because the side reference does not outlive this call.
void MotherShipController::StartFiring(float s, const glm::vec3& side) {
    const auto& guns = isMoveFromSideLeft ? trGunLefts : trGunRights;
    const auto& muzzles = isMoveFromSideLeft ? firePointLefts_ : firePointRights_;
    for (size_t i = 0; i < guns.size(); ++i) {
        GunLookatAtTarget(guns[i]);
        StartCoroutine(ieGunAttack(guns[i], muzzles[i]));
    }
    Engine::Transform* t = transform();
    Engine::Tweens::Move(t, targetpos - s * side * kPastTarget, kPassSpeed)
        ->SetSpeedBased()
        ->SetEase(Engine::Ease::Linear)
        ->OnComplete([this, s, side] {
            // The guns cease fire; they go on aiming until the ship is pooled.
            StopAllCoroutines();
            Engine::Transform* tr = transform();
            Engine::Tweens::Move(tr, targetpos - s * side * kEntryDistance, kExitTime)
                ->SetEase(curveMoveOut)
                ->OnComplete([this] { WeaponUltil::Despawn(gameObject()); });
        });
}

// Turns the gun toward a random point within 50 of the origin and, on arrival, calls itself for
// another point, so the gun keeps sweeping until its tween is killed.
void MotherShipController::GunLookatAtTarget(Engine::Transform* trgun) {
    const glm::vec3 aim = kAimReach * WeaponUltil::InsideUnitSphere();
    const float speed = float(Engine::Random::Range(40, 55));
    Engine::Tweens::LookAt(trgun, aim, speed)
        ->SetSpeedBased()
        ->SetEase(Engine::Ease::InOutSine)
        ->OnComplete([this, trgun] { GunLookatAtTarget(trgun); });
}

// Shoots at once, then every 0.2 s: a burst of 20 lasts 4 seconds, followed by a pause of 2 to 3.
// The bullet takes its position from the muzzle but its rotation from the gun, both read at each
// shot, so a burst follows the gun as it turns.
Engine::Routine MotherShipController::ieGunAttack(Engine::Transform* trGun, Engine::Transform* firePoint) {
    for (;;) {
        const int maxGun1Attack = Engine::Random::Range(20, 30);
        for (int shot = 0; shot < maxGun1Attack; ++shot) {
            WeaponUltil::Spawn(PrefabName::BulletGunMothership, firePoint->position(), trGun->rotation());
            co_await Engine::WaitForSeconds{kShotInterval};
        }
        co_await Engine::WaitForSeconds{Engine::Random::Range(2.0f, 3.0f)};
    }
}

void MotherShipController::VisitFields(Engine::FieldVisitor& v) { v.Field("curveMoveOut", curveMoveOut); }
