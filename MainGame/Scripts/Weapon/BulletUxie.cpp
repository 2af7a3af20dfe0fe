#include "MainGame/Scripts/Weapon/BulletUxie.h"

#include "Engine/Physics3D/Rigidbody.h"
#include "MainGame/Scripts/Weapon/PlanetReset.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

void BulletUxie::OnEnable() {
    // A pooled body keeps the velocity it had when it left: it must wait for its send-off.
    if (m_rigibody) m_rigibody->SetVelocity(glm::vec3(0));
    PlanetReset::Subscribe(this, &BulletUxie::OnResetPlanet);
}

void BulletUxie::OnDisable() { PlanetReset::Unsubscribe(this, &BulletUxie::OnResetPlanet); }

void BulletUxie::OnResetPlanet() { WeaponUltil::Despawn(gameObject()); }

void BulletUxie::StartMoveToDirection(const glm::vec3& _direction) {
    const glm::vec3 dir = WeaponUltil::DirectionTo(glm::vec3(0), _direction);
    if (m_rigibody) m_rigibody->SetVelocity(dir * speed);
}
