/*
 * Moves a flame particle's effect onto whatever it touches and then returns the particle to the
 * pool. While enabled it also listens for the city restart event, which despawns it early.
 */
#include "MainGame/Scripts/CitySmash/Weapons/FlameDragonParticleController.h"

#include "Engine/Physics3D/Collider.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/CitySmash/BaseAnimalController.h"
#include "MainGame/Scripts/CitySmash/BaseCarController.h"
#include "MainGame/Scripts/CitySmash/CityActorLookup.h"
#include "MainGame/Scripts/CitySmash/CityDraws.h"
#include "MainGame/Scripts/CitySmash/GroupFractionController.h"
#include "MainGame/Scripts/Config/Tags.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Utils/SimplePool.h"
#include "MainGame/Scripts/Utils/UltilsFuntion.h"

namespace {

// Null when there is no game manager or it has no events, so both callers test the result before
// subscribing or unsubscribing.
GameEvents* Events() { return GameMgr::instance ? GameMgr::instance->gameEvents.get() : nullptr; }

} // namespace

void FlameDragonParticleController::VisitFields(Engine::FieldVisitor& v) {
    MyParticle::VisitFields(v);
    v.Field("damage", damage);
}

void FlameDragonParticleController::OnEnable() {
    MyParticle::OnEnable();
    if (GameEvents* e = Events()) e->onRestartCityDestroy.Add(this, &FlameDragonParticleController::DespawnThis);
}

void FlameDragonParticleController::OnDisable() {
    MyParticle::OnDisable();
    // Pairs with the Add in OnEnable; without it a pooled flame would still be called on restart,
    // and each reuse would add another subscription.
    if (GameEvents* e = Events()) e->onRestartCityDestroy.Remove(this, &FlameDragonParticleController::DespawnThis);
}

void FlameDragonParticleController::DespawnThis() { SimplePool::Despawn(gameObject(), false); }

void FlameDragonParticleController::OnTriggerEnter(Engine::Collider* other) {
    // One flame can touch several colliders in the same step; after the first hit has despawned
    // it, the rest are ignored.
    if (!other || !gameObject()->activeInHierarchy()) return;
    Engine::GameObject& object = *other->gameObject();
    // Pieces are matched by component ahead of the tags and take the fixed kPieceDamage; the
    // damage field serves only as the speed given to debris.
    if (auto* piece = object.GetComponent<CitySmash::GroupFractionController>()) {
        piece->percentFiring = kPieceFire;
        piece->AddDamage(kPieceDamage);
    } else if (object.CompareTag(Tags::Debris)) {
        if (Engine::Rigidbody* body = other->attachedRigidbody()) body->SetVelocity(transform()->forward() * damage);
        // Draws 0 to 8 light a fire, roughly 9 in 100 hits.
        if (CitySmash::CityDraws::Range(0, 100) <= 8) UltilsFuntion::SpawnFireEffectInside(object.transform());
    } else if (object.CompareTag(Tags::Car)) {
        if (auto hit = CitySmash::CityActorLookup::FindCar(other)) hit.car->StopCar(true);
    } else if (object.CompareTag(Tags::Animal)) {
        if (auto* animal = CitySmash::CityActorLookup::FindAnimal(other)) animal->Died();
    } else if (!object.CompareTag(Tags::Ground)) {
        return;  // anything else: the flame flies on
    }
    // Also reached when a tagged car or animal has no controller to be found, so the flame ends
    // there too.
    SimplePool::Despawn(gameObject(), false);
}
