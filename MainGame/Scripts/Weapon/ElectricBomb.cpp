/*
 * Runs a bomb through flight, first contact and delayed blast. FlyToTarget gives the launch
 * velocity and Update adds the pull toward the origin; OnCollisionEnter digs the first hole and
 * schedules Blast on the GameMgr. isFirstTrigger marks the flight phase, and corouBlast_ holds the
 * pending blast so that OnDisable can cancel it.
 */
#include "MainGame/Scripts/Weapon/ElectricBomb.h"

#include <glm/geometric.hpp>

#include "Engine/Physics3D/Collision.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Weapon/PlanetTarget.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

void ElectricBomb::Awake() { m_rigibody = gameObject()->GetComponent<Engine::Rigidbody>(); }

void ElectricBomb::OnEnable() {
    BaseWeaponController::OnEnable();
    isFirstTrigger = true;
}

void ElectricBomb::OnDisable() {
    BaseWeaponController::OnDisable();
    // The blast belongs to this flight: a bomb pooled by a planet switch or handed out again
    // must not go off on the new planet.
    if (corouBlast_.IsRunning() && GameMgr::instance) GameMgr::instance->StopCoroutine(corouBlast_);
    corouBlast_.Reset();
}

// When the bomb already sits on the target the direction is zero: it keeps its facing and gets no
// speed, leaving only the pull to move it.
void ElectricBomb::FlyToTarget(const glm::vec3& targetpos) {
    const glm::vec3 dir = WeaponUltil::DirectionTo(transform()->position(), targetpos);
    if (dir != glm::vec3(0)) transform()->SetForward(dir);
    if (m_rigibody) m_rigibody->SetVelocity(dir * kSpeed);
}

void ElectricBomb::Update() {
    const glm::vec3 position = transform()->position();
    // At the centre the pull has no direction.
    const glm::vec3 pull = WeaponUltil::DirectionTo(position, glm::vec3(0));
    if (m_rigibody && pull != glm::vec3(0)) m_rigibody->AddForce(pull * kPull, Engine::ForceMode::Force);
    // The distance check applies only before contact. Afterwards the bomb has to stay active until
    // Blast pools it, since leaving early cancels the blast.
    if (isFirstTrigger && WeaponUltil::IsLost(position)) WeaponUltil::Despawn(gameObject());
}

// One flight handles a single contact; later touches while the bomb waits are ignored until
// OnEnable sets the flag again.
void ElectricBomb::OnCollisionEnter(const Engine::Collision& collision) {
    if (!isFirstTrigger) return;
    isFirstTrigger = false;
    const glm::vec3 position = transform()->position();
    // A collision that reports no contact points falls back to the bomb's own position.
    const glm::vec3 point = collision.contactCount() > 0 ? collision.GetContact(0).point : position;
    // A shield takes the damage in place of the planet, and the result is kept so that the later
    // blast does not dig either.
    const bool dig = !WeaponUltil::HitShield(collision.collider, kShieldDamage);
    if (dig) PlanetTarget::DestroyAtPos(point, kFirstRadius, true);
    if (m_rigibody) m_rigibody->SetVelocity(glm::vec3(0));
    WeaponUltil::Spawn(PrefabName::BaseEffectExplosion, position, WeaponUltil::FacingAwayFromCentre(position));
    if (GameMgr* mgr = GameMgr::instance) {
        // The contact point is captured by value because the pull goes on acting during the wait:
        // the bomb may drift, but the second hole stays centred on the first.
        corouBlast_ = mgr->DelayActionUseCoroutine(kBlastDelay, [this, point, dig] { Blast(point, dig); });
    }
}

void ElectricBomb::Blast(glm::vec3 point, bool dig) {
    // Done: nothing left to stop when the bomb now leaves.
    corouBlast_.Reset();
    WeaponUltil::Spawn(explosionEffect, transform()->position(), glm::quat(1, 0, 0, 0), "the bomb's blast");
    if (dig) PlanetTarget::DestroyAtPos(point, kBlastRadius, true);
    WeaponUltil::Despawn(gameObject());
}

void ElectricBomb::VisitFields(Engine::FieldVisitor& v) { v.Resource("explosionEffect", explosionEffect); }
