/*
 * Handles a dropped bomb from its release from the pool to its blast. Enabling it clears the
 * one-shot flag and any motion, the first contact sets the flag and calls the virtual Burst, and
 * Update hands the object to the shared check for lost projectiles.
 */
#include "MainGame/Scripts/CitySmash/Weapons/BombController.h"

#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/CitySmash/Weapons/ProjectileBlast.h"
#include "MainGame/Scripts/CitySmash/Weapons/ProjectileFlight.h"

namespace CitySmash {

void BombController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("damage", damage);
    v.Field("radius", radius);
    v.Resource("prefab_explosion", prefab_explosion);
}

void BombController::Awake() {
    BaseWeaponController::Awake();
    ProjectileFlight::KeepWeaponLayersApart();
    m_body = GetComponent<Engine::Rigidbody>();
}

void BombController::OnEnable() {
    BaseWeaponController::OnEnable();
    burst_ = false;
    // A reused body could otherwise start its fall with the speed and spin of its last flight.
    ZeroVelocities();
}

void BombController::ZeroVelocities() {
    if (!m_body) return;
    m_body->SetVelocity(glm::vec3(0));
    m_body->SetAngularVelocity(glm::vec3(0));
}

void BombController::Update() { ProjectileFlight::ReturnWhenLost(*gameObject()); }

void BombController::OnCollisionEnter(const Engine::Collision&) {
    // One blast: later contacts of the same step find the bomb already back in the pool.
    if (burst_ || !gameObject()->activeInHierarchy()) return;
    // Set before the virtual call, so overrides of Burst are held to one blast as well.
    burst_ = true;
    Burst();
}

void BombController::Burst() {
    const glm::vec3 at = transform()->position();
    ProjectileBlast::Burst(*gameObject(), 8, 0.6f, prefab_explosion, radius, ProjectileBlast::Bomb(damage, radius, at));
}

} // namespace CitySmash
