/*
 * Flies a pooled rocket and bursts it on contact. StartFly sets the velocity once and physics
 * carries it from there, while Update only checks whether the rocket has left the city's box.
 * burst_ is set at the first contact and holds until the next OnEnable.
 */
#include "MainGame/Scripts/CitySmash/Weapons/RocketController.h"

#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/CitySmash/Weapons/ProjectileBlast.h"
#include "MainGame/Scripts/CitySmash/Weapons/ProjectileFlight.h"

namespace CitySmash {

void RocketController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("damage", damage);
    v.Field("radius", radius);
    v.Field("speed", speed);
    v.Resource("prefab_explosion", prefab_explosion);
}

void RocketController::Awake() {
    BaseWeaponController::Awake();
    ProjectileFlight::KeepWeaponLayersApart();
    m_body = GetComponent<Engine::Rigidbody>();
}

void RocketController::OnEnable() {
    BaseWeaponController::OnEnable();
    // A reused rocket still has the flag set from its last burst and would otherwise ignore every
    // contact.
    burst_ = false;
}

void RocketController::StartFly(const glm::vec3& _targetpos) {
    ProjectileFlight::Launch(*transform(), m_body, _targetpos, speed);
}

void RocketController::Update() { ProjectileFlight::ReturnWhenLost(*gameObject()); }

void RocketController::OnCollisionEnter(const Engine::Collision&) {
    if (burst_ || !gameObject()->activeInHierarchy()) return;
    // Several contacts can be reported in one physics step. Setting the flag before the burst
    // keeps the later ones from carving and damaging again.
    burst_ = true;
    const glm::vec3 at = transform()->position();
    ProjectileBlast::Burst(*gameObject(), kCraterRadius, 0.6f, prefab_explosion, radius,
                           ProjectileBlast::Bomb(damage, radius, at));
}

} // namespace CitySmash
