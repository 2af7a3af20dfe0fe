/*
 * Launches the big rocket on request and ends it on contact or when it is lost. Activation alone
 * sets no velocity: StartMove must be called after Awake has found the body and after the rocket
 * has been aimed, since it reads the forward axis once.
 */
#include "MainGame/Scripts/Weapon/BigRocketController.h"

#include "Engine/Core/Debug.h"
#include "Engine/Physics3D/Collider.h"
#include "Engine/Physics3D/Collision.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Weapon/PlanetTarget.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

void BigRocketController::Awake() { m_rigibody = gameObject()->GetComponent<Engine::Rigidbody>(); }

void BigRocketController::StartMove() {
    if (!m_rigibody) return;
    // Clears motion left from an earlier flight; without this, leftover spin would keep turning
    // the rocket while it flies straight.
    m_rigibody->SetVelocity(glm::vec3(0));
    m_rigibody->SetAngularVelocity(glm::vec3(0));
    m_rigibody->SetVelocity(transform()->forward() * speed);
}

void BigRocketController::Update() {
    if (WeaponUltil::IsLost(transform()->position())) WeaponUltil::Despawn(gameObject());
}

void BigRocketController::OnCollisionEnter(const Engine::Collision& collision) {
    Engine::Debug::Log("BigRocket hit " + (collision.collider ? collision.collider->gameObject()->name() : std::string("?")));
    const glm::vec3 position = transform()->position();
    if (!WeaponUltil::HitShield(collision.collider, kShieldDamage)) PlanetTarget::DestroyAtPos(position, radiusHole, true);
    // The explosion takes the rocket's own rotation, so it is oriented along the flight.
    WeaponUltil::Spawn(prefabExplosion, position, transform()->rotation(), "the big rocket's explosion");
    WeaponUltil::Despawn(gameObject());
}

void BigRocketController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("speed", speed);
    v.Field("radiusHole", radiusHole);
    v.Resource("prefabExplosion", prefabExplosion);
}
