/*
 * Flies a laser ship through approach, orbit and departure. StartMove tweens it to orbit height,
 * then starts two routines side by side: ieFlyToOrbit circles and decides when the visit ends,
 * ieActiveLaser switches the beam on and off and calls FireFrame while it is lit. The laser
 * routine has no end of its own, so the orbit routine stops it through corouActiveLaser before
 * departure.
 */
#include "MainGame/Scripts/Weapon/LaserShip1Controller.h"

#include <stdexcept>

#include <glm/geometric.hpp>

#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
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

void LaserShip1Controller::Awake() {
    trLaser = TransformUltil::FindTransformRecursive(transform(), "Laser");
    if (!trLaser) throw std::runtime_error("LaserShip1Controller needs the child \"Laser\"");
}

void LaserShip1Controller::OnEnable() {
    BaseWeaponController::OnEnable();
    ShowLaser(false);
}

// Stops both routines and hides the beam, so a ship pooled in the middle of a burst does not come
// back firing.
void LaserShip1Controller::OnDisable() {
    BaseWeaponController::OnDisable();
    StopAllCoroutines();
    corouActiveLaser = {};
    ShowLaser(false);
    // A leftover approach or departure must not finish for a pooled ship.
    Engine::Tweens::Kill(transform());
}

void LaserShip1Controller::ShowLaser(bool on) {
    if (trLaser) trLaser->gameObject()->SetActive(on);
}

void LaserShip1Controller::StartMove(const glm::vec3& targetPos) {
    Engine::Transform* t = transform();
    Engine::Tweens::Kill(t);
    ShipOrbit::FaceCentre(t, targetPos);
    // The height is drawn anew for each approach, so ships do not all circle at the same distance.
    const float r = Engine::Random::Range(52.0f, 60.0f);
    Engine::Tweens::Move(t, ShipOrbit::AtRadius(t, r), kApproachSpeed)
        ->SetSpeedBased()
        ->SetEase(Engine::Ease::OutSine)
        ->OnComplete([this] {
            StartCoroutine(ieFlyToOrbit());
            corouActiveLaser = StartCoroutine(ieActiveLaser(Engine::Random::Range(8.0f, 11.0f)));
        });
}

// Runs once per lit frame. The beam is refitted each time the ray hits, but digging waits for the
// countdown; on a miss the beam keeps its last length.
void LaserShip1Controller::FireFrame() {
    const Engine::Transform* t = transform();
    Engine::RaycastHit hit;
    if (Engine::Physics::Raycast({t->position(), t->forward()}, hit, kRayLength, LayermaskMgr::maskCorePlanet())) {
        // The z scale is the distance from the beam's origin to the hit, so a hit 40 units away
        // gives a scale of 40.
        trLaser->SetLocalScale({1, 1, glm::length(hit.point - trLaser->position())});
        // The test is for below zero, so digs come one frame further apart than the delay: a delay
        // of 4 would dig every fifth frame. A shield hit restarts the countdown too.
        if (cnt_delaydestroy < 0) {
            if (!WeaponUltil::HitShield(hit.collider, kShieldDamage)) PlanetTarget::DestroyAtPos(hit.point, float(radiusDestroy), true);
            cnt_delaydestroy = kDigDelayFrames;
        }
    }
    --cnt_delaydestroy;
}

// Waits 2 to 3 s, then alternates bursts of timeActive seconds with pauses of 2 to 4 s. The same
// burst length is used for the whole visit.
Engine::Routine LaserShip1Controller::ieActiveLaser(float timeActive) {
    co_await Engine::WaitForSeconds{Engine::Random::Range(2.0f, 3.0f)};
    ShowLaser(true);
    float timeLeft = timeActive;
    cnt_delaydestroy = 0;
    for (;;) {
        FireFrame();
        timeLeft -= float(Engine::Time::deltaTime());
        if (timeLeft <= 0) {
            // The pause between bursts; the dig countdown runs on across it.
            ShowLaser(false);
            co_await Engine::WaitForSeconds{Engine::Random::Range(2.0f, 4.0f)};
            timeLeft = timeActive;
            ShowLaser(true);
        }
        co_await Engine::WaitForNextFrame{};
    }
}

Engine::Routine LaserShip1Controller::ieFlyToOrbit() {
    Engine::Transform* t = transform();
    rdAxis = WeaponUltil::InsideUnitSphere();
    lifetime = float(Engine::Random::Range(19, 25));
    // The orbit receives a pointer to lifetime, which is a member and so stays valid while this
    // routine is suspended.
    co_await ShipOrbit::ieOrbit(t, rdAxis, kOrbitDegreesPerFrame, &lifetime);
    // The beam routine has to stop before the beam is hidden, or its next burst would light it
    // again during departure.
    StopCoroutine(corouActiveLaser);
    corouActiveLaser = {};
    ShowLaser(false);
    ShipOrbit::Depart(t, gameObject());
}

void LaserShip1Controller::VisitFields(Engine::FieldVisitor& v) { v.Field("radiusDestroy", radiusDestroy); }
