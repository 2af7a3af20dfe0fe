/*
 * Runs a bullet from activation to its return to the pool. OnEnable launches it and subscribes it
 * to the planet reset, and three paths end it through WeaponUltil::Despawn: a trigger contact, the
 * distance check in Update, and the reset handler.
 */
#include "MainGame/Scripts/Weapon/BaseBullet.h"

#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Weapon/PlanetReset.h"
#include "MainGame/Scripts/Weapon/PlanetTarget.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

void BaseBullet::Awake() { m_rigibody = gameObject()->GetComponent<Engine::Rigidbody>(); }

void BaseBullet::OnEnable() {
    // Velocity is set once, from the forward axis at this moment, so the bullet must be aimed
    // before it is activated; turning it later does not bend the path.
    if (m_rigibody) m_rigibody->SetVelocity(transform()->forward() * speed);
    PlanetReset::Subscribe(this, &BaseBullet::OnSwitchPlanet);
}

void BaseBullet::OnDisable() { PlanetReset::Unsubscribe(this, &BaseBullet::OnSwitchPlanet); }

void BaseBullet::OnSwitchPlanet() { WeaponUltil::Despawn(gameObject()); }

void BaseBullet::OnTriggerEnter(Engine::Collider* other) {
    const glm::vec3 position = transform()->position();
    if (!WeaponUltil::HitShield(other, kShieldDamage)) PlanetTarget::DestroyAtPos(position, radiusHole, true);
    WeaponUltil::Spawn(explosionEffect, position, glm::quat(1, 0, 0, 0), "a bullet's explosion");
    WeaponUltil::Despawn(gameObject());
}

void BaseBullet::Update() {
    if (WeaponUltil::IsLost(transform()->position())) WeaponUltil::Despawn(gameObject());
}

void BaseBullet::VisitFields(Engine::FieldVisitor& v) {
    v.Field("speed", speed);
    v.Resource("explosionEffect", explosionEffect);
    v.Field("radiusHole", radiusHole);
}
