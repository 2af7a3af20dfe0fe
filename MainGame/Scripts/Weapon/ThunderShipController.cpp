/*
 * Flies the ship to a random radius, then runs three things side by side: the orbit, the lightning
 * loop and the pivot's spin-up. The orbit routine sets the length of the attack: when its lifetime
 * runs out it stops the lightning and starts the departure, which ends in the despawn. OnDisable
 * stops all of it at any stage, so a reused ship begins again from StartMove.
 */
#include "MainGame/Scripts/Weapon/ThunderShipController.h"

#include <stdexcept>

#include <glm/geometric.hpp>

#include "Engine/Core/Random.h"
#include "Engine/Effects/LightningBoltPrefabScript.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Physics3D/RaycastHit.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "MainGame/Scripts/Weapon/PlanetTarget.h"
#include "MainGame/Scripts/Weapon/ShipOrbit.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

void ThunderShipController::Awake() { GetObjectComponents(); }

void ThunderShipController::GetObjectComponents() {
    trPivot = TransformUltil::FindTransformRecursive(transform(), "pivot");
    lightningScript = gameObject()->GetComponentInChildren<Engine::LightningBoltPrefabScript>(true);
    if (!trPivot || !lightningScript) throw std::runtime_error("ThunderShipController needs the child \"pivot\" and a lightning bolt");
}

void ThunderShipController::OnDisable() {
    BaseWeaponController::OnDisable();
    StopAllCoroutines();
    corouActiveLightning = {};
    // A leftover approach or departure must not finish for a pooled ship.
    Engine::Tweens::Kill(transform());
    if (tweenRotate) tweenRotate->Kill();
    tweenRotate.reset();
}

void ThunderShipController::StartMove(const glm::vec3& targetPos) {
    // The pivot stands still during the approach, even if the last use left it spinning.
    currentRotateSpeed = 0;
    Engine::Transform* t = transform();
    Engine::Tweens::Kill(t);
    ShipOrbit::FaceCentre(t, targetPos);
    const float r = Engine::Random::Range(65.0f, 77.0f);
    Engine::Tweens::Move(t, ShipOrbit::AtRadius(t, r), kApproachTime)->SetEase(Engine::Ease::OutSine)->OnComplete([this] {
        // This routine later stops the lightning through corouActiveLightning, which is set on the
        // next line. Its orbit lasts at least 15 s, so the handle is in place long before it is
        // needed.
        StartCoroutine(ieFlyToOrbit());
        corouActiveLightning = StartCoroutine(ieActiveLightning());
        SpinUp();
    });
}

void ThunderShipController::SpinUp() {
    if (tweenRotate) tweenRotate->Kill();
    currentRotateSpeed = 0;
    auto up = Engine::Tweens::To([this] { return currentRotateSpeed; }, [this](float s) { currentRotateSpeed = s; },
                                 maxSpeedRotate, kSpinUpTime);
    up->Watch(this);
    up->SetEase(Engine::Ease::Linear);
    // Kept so a new start or OnDisable can kill it. Once at maxSpeedRotate the pivot holds that
    // speed through the orbit and the departure.
    tweenRotate = up;
}

void ThunderShipController::Update() { trPivot->Rotate({0, 0, currentRotateSpeed}); }

// Fires rays parallel to the ship's forward axis, each from a point moved sideways by a whole
// number from -30 to 29. The first one to meet the core planet mask gets the bolt, the crater and
// the explosion; a miss only uses up a try.
void ThunderShipController::Strike() {
    const Engine::Transform* t = transform();
    const glm::vec3 forward = t->forward();
    for (int i = 0; i < kStrikeTries; ++i) {
        const glm::vec3 side = WeaponUltil::DirectionTo(glm::vec3(0), glm::cross(forward, WeaponUltil::InsideUnitSphere()));
        const float offset = float(Engine::Random::Range(-30, 30));
        Engine::RaycastHit hit;
        if (!Engine::Physics::Raycast({t->position() + side * offset, forward}, hit, kRayLength, LayermaskMgr::maskCorePlanet())) continue;
        lightningScript->TurnOnLighting(kBoltTime, hit.point);
        PlanetTarget::DestroyAtPos(hit.point, float(radiusAttack), true);
        // The quaternion's arguments are w, x, y, z, so this is no rotation.
        WeaponUltil::Spawn(effectExplosion, hit.point, glm::quat(1, 0, 0, 0), "the thunder strike");
        return;
    }
    // Nothing below: a bolt into the planet's middle that digs nothing.
    lightningScript->TurnOnLighting(kBoltTime, 5.0f * WeaponUltil::InsideUnitSphere());
}

Engine::Routine ThunderShipController::ieActiveLightning() {
    co_await Engine::WaitForSeconds{Engine::Random::Range(1.0f, 2.0f)};
    // Has no end of its own: ieFlyToOrbit stops it when the orbit is over, or OnDisable does.
    for (;;) {
        Strike();
        co_await Engine::WaitForSeconds{Engine::Random::Range(2.0f, 3.0f)};
    }
}

Engine::Routine ThunderShipController::ieFlyToOrbit() {
    Engine::Transform* t = transform();
    rdAxis = WeaponUltil::InsideUnitSphere();
    lifetime = Engine::Random::Range(15.0f, 18.0f);
    // The lifetime is passed as a pointer to the member, so it stays valid while the routine is
    // suspended, and a change made to it meanwhile lengthens or shortens the orbit.
    co_await ShipOrbit::ieOrbit(t, rdAxis, kOrbitDegreesPerFrame, &lifetime);
    // Stopped before the departure begins, so no bolt is fired on the way out.
    StopCoroutine(corouActiveLightning);
    corouActiveLightning = {};
    ShipOrbit::Depart(t, gameObject());
}

void ThunderShipController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("maxSpeedRotate", maxSpeedRotate);
    v.Field("radiusAttack", radiusAttack);
    v.Resource("effectExplosion", effectExplosion);
}
