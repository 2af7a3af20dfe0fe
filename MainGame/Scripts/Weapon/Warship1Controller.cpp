/*
 * Steers a warship indirectly: a tween moves an invisible guide object, and the MissileFollow has
 * that guide as its target. StartMove creates the guide, sends it on its first leg and starts the
 * firing loop; from then on the end of one leg starts the next through OnLegDone, until the count
 * runs out and the guide leaves. Firing runs beside this and depends only on where the ship
 * points. The guide belongs to one flight and is destroyed when the ship is disabled.
 */
#include "MainGame/Scripts/Weapon/Warship1Controller.h"

#include <stdexcept>

#include <glm/geometric.hpp>

#include "Engine/Core/Random.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Physics3D/RaycastHit.h"
#include "Engine/Render/Ray.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "MainGame/Scripts/Weapon/MissileFollow.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

namespace {
glm::vec3 Unit(const glm::vec3& v) { return WeaponUltil::DirectionTo(glm::vec3(0), v); }
} // namespace

void Warship1Controller::Awake() {
    movingController = gameObject()->GetComponent<MissileFollow>();
    Engine::Transform* points = TransformUltil::FindTransformRecursive(transform(), "firepoints");
    if (!movingController || !points) {
        throw std::runtime_error("Warship1Controller needs a MissileFollow and the child \"firepoints\"");
    }
    // Cleared first, so running this again does not list a fire point twice.
    trFirePoints.clear();
    for (int i = 0; i < points->childCount(); ++i) trFirePoints.push_back(points->GetChild(i));
}

void Warship1Controller::StartMove(const glm::vec3& targetpos) {
    // Counts the legs after the first: 2 gives three legs in total, 3 gives four.
    countAttack = Engine::Random::Range(2, 4);
    const glm::vec3 own = transform()->position();
    if (!trTargetTemp) {
        Engine::GameObject* guide = Engine::GameObject::Create(kGuideName);
        guide->transform()->SetPosition(own + kGuideAhead * WeaponUltil::DirectionTo(own, targetpos));
        trTargetTemp = guide;
    }
    movingController->target = trTargetTemp->transform();
    // The guide must exist by now, as StartMovingTarget returns without one.
    StartMovingTarget(Unit(targetpos) * kLegRadius);
    // A restart would otherwise leave two firing loops running.
    StopCoroutine(attack_);
    attack_ = StartCoroutine(ieAttack());
}

void Warship1Controller::StartMovingTarget(const glm::vec3& _targetPos) {
    Engine::GameObject* guide = trTargetTemp.Get();
    if (!guide) return;
    const glm::vec3 ship = transform()->position();
    const glm::vec3 p1 = Unit(_targetPos) * Engine::Random::Range(44.0f, 45.0f);
    // The midpoint pulled a tenth towards the centre, so the guide cuts inside before rising to
    // p1. With the ship at (45, 0, 0) and p1 at (0, 45, 0), p0 is (20.25, 20.25, 0), about 28.6
    // units from the centre.
    const glm::vec3 p0 = (ship + p1) * 0.5f * 0.9f;
    const glm::vec3 d = Unit(p1 - p0);
    const float L = glm::length(ship - _targetPos) / 3;
    // Overshoots p1 by a third of the distance from ship to target, then lifts the point to 55 to
    // 65 units out. In the same example L is about 21.2.
    const glm::vec3 p2 = Unit(p1 + d * L) * Engine::Random::Range(55.0f, 65.0f);
    Engine::Transform* g = guide->transform();
    Engine::Tweens::Kill(g);
    Engine::Tweens::Path(g, {p0, p1, p2}, movingController->speed)
        ->SetSpeedBased()
        ->SetEase(Engine::Ease::Linear)
        ->OnComplete([this] { OnLegDone(); });
}

void Warship1Controller::OnLegDone() {
    Engine::GameObject* guide = trTargetTemp.Get();
    if (!guide) return;
    const glm::vec3 home = Unit(transform()->position());
    // Checked before the count goes down: starting from 2, the first two leg ends begin new legs
    // and the third begins the exit.
    if (countAttack <= 0) {
        const glm::vec3 exit = kExitRadius * Unit(kLegRadius * home + 25.0f * WeaponUltil::InsideUnitSphere());
        Engine::Tweens::Move(guide->transform(), exit, movingController->speed)
            ->SetSpeedBased()
            ->SetEase(Engine::Ease::Linear)
            ->OnComplete([this] { WeaponUltil::Despawn(gameObject()); });
        return;
    }
    // A draw that keeps falling near the ship (a scripted source may repeat one answer for ever)
    // ends after kMaxLegDraws with the last one.
    const glm::vec3 ship = transform()->position();
    glm::vec3 c(0);
    for (int draw = 0; draw < kMaxLegDraws; ++draw) {
        // The offset of up to 30 against 45 keeps the new direction within about 42 degrees of the
        // ship's own. For a ship 45 units out, kTooClose rejects those nearer than about 26
        // degrees.
        c = Unit(kLegRadius * home + 30.0f * WeaponUltil::InsideUnitSphere());
        if (glm::length(kLegRadius * c - ship) >= kTooClose) break;
    }
    StartMovingTarget(kLegRadius * c);
    --countAttack;
}

Engine::Routine Warship1Controller::ieAttack() {
    for (;;) {
        Engine::Transform* t = transform();
        if (Engine::Physics::Raycast(Engine::Ray(t->position(), t->forward()), kAttackRange, LayermaskMgr::maskCorePlanet())) {
            Fire();
            co_await Engine::WaitForSeconds{fireRate};
        }
        // Reached on a miss too; without this wait the loop would spin for ever inside one frame.
        // After a volley it adds a frame to fireRate.
        co_await Engine::WaitForNextFrame{};
    }
}

void Warship1Controller::Fire() {
    for (Engine::Transform* point : trFirePoints) {
        WeaponUltil::Spawn(bulletPrefab, point->position(), point->rotation(), "the warship's bullet");
    }
}

void Warship1Controller::OnDisable() {
    BaseWeaponController::OnDisable();
    // The guide point goes with the flight: a leg or an exit left running in the pool would
    // start the next one or pool the ship again. The next StartMove makes a new one.
    if (Engine::GameObject* guide = trTargetTemp.Get()) {
        // Killed before the guide is destroyed, so no tween is left holding its transform.
        Engine::Tweens::Kill(guide->transform());
        Engine::Object::DestroyImmediate(guide);
    }
    trTargetTemp.Reset();
    if (movingController) movingController->target.Reset();
}

void Warship1Controller::VisitFields(Engine::FieldVisitor& v) {
    v.Resource("bulletPrefab", bulletPrefab);
    v.Field("fireRate", fireRate);
}
