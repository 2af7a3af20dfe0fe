/*
 * Flies a meteor to its target and turns its contacts into damage and a crater. StartFly launches
 * the body, Update hands the object to the lost-projectile check, and OnCollisionEnter does the
 * rest. Two flags split the outcome: isTriggerOnce limits the blast sweep to the first contact,
 * landed_ ends the flight at the ground. OnEnable clears both, because the pool reuses the object.
 */
#include "MainGame/Scripts/CitySmash/Weapons/AsteroidCTSController.h"

#include "Engine/Core/Random.h"
#include "Engine/Physics3D/Collider.h"
#include "Engine/Physics3D/Collision.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/CitySmash/Weapons/ProjectileBlast.h"
#include "MainGame/Scripts/CitySmash/Weapons/ProjectileFlight.h"
#include "MainGame/Scripts/Config/Tags.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

namespace CitySmash {

void AsteroidCTSController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("damage", damage);
    v.Field("radius", radius);
    v.Field("speed", speed);
    v.Resource("prefab_explosion", prefab_explosion);
}

void AsteroidCTSController::Awake() {
    BaseWeaponController::Awake();
    ProjectileFlight::KeepWeaponLayersApart();
    m_body = GetComponent<Engine::Rigidbody>();
}

void AsteroidCTSController::OnEnable() {
    BaseWeaponController::OnEnable();
    isTriggerOnce = false;
    landed_ = false;
}

void AsteroidCTSController::StartFly(const glm::vec3& _targetpos) {
    ProjectileFlight::Launch(*transform(), m_body, _targetpos, speed);
}

void AsteroidCTSController::Update() { ProjectileFlight::ReturnWhenLost(*gameObject()); }

void AsteroidCTSController::OnCollisionEnter(const Engine::Collision& collision) {
    if (landed_ || !gameObject()->activeInHierarchy()) return;
    // Copied before the despawn, since the sweep below still needs the point of contact.
    const glm::vec3 at = transform()->position();
    // Either object may carry the tag: the one the collision names or the one that holds the
    // collider.
    const bool ground = (collision.gameObject && collision.gameObject->tag() == Tags::Ground) ||
                        (collision.collider && collision.collider->gameObject()->tag() == Tags::Ground);
    if (ground) {
        landed_ = true;
        ProjectileBlast::Carve(at, kCraterRadius, kCraterCompress);
        ProjectileBlast::Effect(prefab_explosion, at);
        SimplePool::Despawn(gameObject(), false);
    }
    // One sweep per flight, where the meteor first touched something.
    if (isTriggerOnce) return;
    // Hitting a building first sweeps there and lets the meteor go on; the later ground contact
    // carves and despawns but stops above. Hitting the ground first does both in one call.
    isTriggerOnce = true;
    BlastSweep::Run(at, radius, ProjectileBlast::Meteor(damage, radius, at), Engine::Random::Source());
}

} // namespace CitySmash
