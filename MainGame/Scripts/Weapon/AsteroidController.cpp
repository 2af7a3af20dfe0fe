/*
 * Carries a pooled meteorite from activation to impact. Awake looks up the model and body once,
 * OnEnable redraws the spin for each use, and one of the two velocity setters has to be called to
 * send it off. Update turns the model and watches the distance, and either that check or the first
 * collision hands the object to WeaponUltil::Despawn.
 */
#include "MainGame/Scripts/Weapon/AsteroidController.h"

#include <stdexcept>

#include "Engine/Core/Random.h"
#include "Engine/Physics3D/Collision.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "MainGame/Scripts/Weapon/PlanetTarget.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

void AsteroidController::Awake() {
    trModel = TransformUltil::FindTransformRecursive(transform(), "model");
    m_rigibody = gameObject()->GetComponent<Engine::Rigidbody>();
    if (!trModel || !m_rigibody) throw std::runtime_error("AsteroidController needs a child \"model\" and a Rigidbody");
}

void AsteroidController::OnEnable() {
    BaseWeaponController::OnEnable();
    // Each axis -1 or 0: the rocks only ever turn one way.
    deltaRotate = {float(Engine::Random::Range(-1, 1)), float(Engine::Random::Range(-1, 1)),
                   float(Engine::Random::Range(-1, 1))};
    // A reused body may still hold the spin its last collision gave it; the visible turning comes
    // from the model alone.
    if (m_rigibody) m_rigibody->SetAngularVelocity(glm::vec3(0));
}

void AsteroidController::SetVelocity(const glm::vec3& targetFly) {
    if (m_rigibody) m_rigibody->SetVelocity(WeaponUltil::DirectionTo(transform()->position(), targetFly) * speed);
}

void AsteroidController::SetRandomVelocity(const glm::vec3& targetFly) {
    // With the default speed of 60 the result lies between 55 and 65, so rocks sent at the same
    // target spread out in time.
    const float s = speed + Engine::Random::Range(-5.0f, 5.0f);
    if (m_rigibody) m_rigibody->SetVelocity(WeaponUltil::DirectionTo(transform()->position(), targetFly) * s);
}

void AsteroidController::Update() {
    // The step is not scaled by frame time. When all three draws were 0, the model does not turn
    // during this flight.
    if (trModel) trModel->Rotate(deltaRotate);
    if (WeaponUltil::IsLost(transform()->position())) WeaponUltil::Despawn(gameObject());
}

void AsteroidController::OnCollisionEnter(const Engine::Collision& collision) {
    const glm::vec3 position = transform()->position();
    WeaponUltil::Spawn(explosionPrefab, position, glm::quat(1, 0, 0, 0), "the meteorite's blast");
    // A shield that takes the hit spares the planet: the hole is dug only when HitShield returns
    // false.
    if (!WeaponUltil::HitShield(collision.collider, kShieldDamage)) PlanetTarget::DestroyAtPos(position, radiusHole, true);
    WeaponUltil::Spawn(PrefabName::BaseEffectExplosion, position, WeaponUltil::FacingAwayFromCentre(position));
    WeaponUltil::Despawn(gameObject());
}

void AsteroidController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("radiusHole", radiusHole);
    v.Field("deltaRotate", deltaRotate);
    v.Resource("explosionPrefab", explosionPrefab);
    v.Field("speed", speed);
}
