/*
 * Drives a pooled bullet from launch to impact. OnEnable sets it moving along its forward axis and
 * subscribes it to the city restart, which returns it to the pool; OnDisable unsubscribes.
 * OnTriggerEnter decides by what was touched: pieces, debris and ground end the bullet through
 * End, while cars and animals are hit and the bullet flies on. ended_ marks a finished flight
 * until the next OnEnable.
 */
#include "MainGame/Scripts/CitySmash/Weapons/BaseBulletController.h"

#include "Engine/Core/Time.h"
#include "Engine/Physics3D/Collider.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/CitySmash/BaseAnimalController.h"
#include "MainGame/Scripts/CitySmash/BaseCarController.h"
#include "MainGame/Scripts/CitySmash/CityActorLookup.h"
#include "MainGame/Scripts/CitySmash/GroupFractionController.h"
#include "MainGame/Scripts/CitySmash/Weapons/ProjectileBlast.h"
#include "MainGame/Scripts/CitySmash/Weapons/ProjectileFlight.h"
#include "MainGame/Scripts/Config/Tags.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

namespace CitySmash {

namespace {

// Null while there is no game manager, so both subscription steps test the result.
GameEvents* Events() { return GameMgr::instance ? GameMgr::instance->gameEvents.get() : nullptr; }

} // namespace

void BaseBulletController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("speed", speed);
    v.Resource("explosionEffect", explosionEffect);
    v.Field("damage", damage);
}

void BaseBulletController::Awake() {
    ProjectileFlight::KeepWeaponLayersApart();
    m_body = GetComponent<Engine::Rigidbody>();
}

void BaseBulletController::OnEnable() {
    ended_ = false;
    // Forward is read at this moment; turning the bullet afterwards does not change its course.
    if (m_body) m_body->SetVelocity(transform()->forward() * speed);
    if (GameEvents* e = Events()) e->onRestartCityDestroy.Add(this, &BaseBulletController::DespawnThis);
}

void BaseBulletController::OnDisable() {
    if (GameEvents* e = Events()) e->onRestartCityDestroy.Remove(this, &BaseBulletController::DespawnThis);
}

void BaseBulletController::DespawnThis() { SimplePool::Despawn(gameObject(), false); }

void BaseBulletController::Update() { ProjectileFlight::ReturnWhenLost(*gameObject()); }

void BaseBulletController::End() { End(transform()->position()); }

void BaseBulletController::End(const glm::vec3& at) {
    // Set before the despawn so that another trigger reported for the same flight is ignored.
    ended_ = true;
    ProjectileBlast::Effect(explosionEffect, at);
    SimplePool::Despawn(gameObject(), false);
}

// Finds the point where the bullet crossed the ground's surface by casting a ray along its path
// from behind it. Without a usable velocity or a hit, the current position stands in.
glm::vec3 BaseBulletController::EntryPoint(const Engine::Collider& ground) const {
    const glm::vec3 here = transform()->position();
    const glm::vec3 v = m_body ? m_body->velocity() : glm::vec3(0);
    // Hides the speed field: this is the body's measured speed, which may differ from the launch
    // speed.
    const float speed = glm::length(v);
    // Written as a negation so that a NaN speed also returns here, before the division.
    if (!(speed > 1e-4f)) return here;
    // A fast trigger is reported a step or two inside: look back along its path, from a point
    // it passed above the ground, for where it went in.
    const glm::vec3 dir = v / speed;
    // Distance covered in the look-back steps plus one unit of margin. At speed 100 with a 0.02
    // second step, each look-back step adds 2 units.
    const float back = speed * float(kLookBackSteps * Engine::Time::fixedDeltaTime()) + 1;
    Engine::RaycastHit hit;
    // Limits the ray to the ground's own layer, so objects on other layers along the path can't be
    // taken for the surface; layer 3 gives the mask 8.
    const uint32_t layer = 1u << unsigned(ground.gameObject()->layer());
    if (Engine::Physics::Raycast(Engine::Ray(here - dir * back, dir), hit, back, layer)) return hit.point;
    return here;
}

void BaseBulletController::OnTriggerEnter(Engine::Collider* other) {
    if (ended_ || !other || !gameObject()->activeInHierarchy()) return;
    Engine::GameObject& object = *other->gameObject();
    const std::string& tag = object.tag();
    // Tested before the tags, so a piece takes damage whatever its tag is.
    if (auto* piece = object.GetComponent<GroupFractionController>()) {
        piece->AddDamage(kPieceDamage);
        End();
        return;
    }
    if (tag == Tags::Debris || tag == Tags::Cube) {
        // Replaces the body's velocity instead of adding to it; damage serves here as the speed
        // given along the bullet's forward axis.
        if (Engine::Rigidbody* body = other->attachedRigidbody()) body->SetVelocity(transform()->forward() * float(damage));
        End();
        return;
    }
    if (tag == Tags::Car) {
        if (auto hit = CityActorLookup::FindCar(other)) hit.car->StopCar(true);
    } else if (tag == Tags::Animal) {
        if (BaseAnimalController* animal = CityActorLookup::FindAnimal(other)) animal->Died();
    } else if (tag == Tags::Ground) {
        // The crater and the effect share the entry point, since the bullet itself may already be
        // below the surface.
        const glm::vec3 at = EntryPoint(*other);
        ProjectileBlast::Carve(at, kCraterRadius, 0.6f);
        End(at);
    }
}

} // namespace CitySmash
