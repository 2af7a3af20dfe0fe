/*
 * Drives a weapon that grows out of nothing, drags nearby objects to its centre and then shrinks
 * away. Enabling it starts two coroutines: one times its life and finally returns it to the pool,
 * the other runs a pull step every frame until the first stops it. Each step queries a sphere of
 * the pull radius, treats what it finds by component or tag, and counts toward the next cut in the
 * ground. Disabling it stops the coroutines and tweens, so a pooled instance can start over.
 */
#include "MainGame/Scripts/CitySmash/Weapons/BlackHoleControllerCTS.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "Engine/Physics3D/Collider.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/CitySmash/BaseAnimalController.h"
#include "MainGame/Scripts/CitySmash/CityActorLookup.h"
#include "MainGame/Scripts/CitySmash/CityDraws.h"
#include "MainGame/Scripts/CitySmash/FireEffectController.h"
#include "MainGame/Scripts/CitySmash/GroupFractionController.h"
#include "MainGame/Scripts/CitySmash/Weapons/ProjectileBlast.h"
#include "MainGame/Scripts/CitySmash/Weapons/SwallowedActors.h"
#include "MainGame/Scripts/CitySmash/Weapons/WeaponParts.h"
#include "MainGame/Scripts/Config/Tags.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

namespace CitySmash {

namespace {

// Returns a fire burning on the object to the pool; any other first child stays.
void PutOutFire(Engine::GameObject& object) {
    // The count is tested first because GetChild(0) needs a child to exist.
    if (object.transform()->childCount() == 0) return;
    Engine::GameObject* first = object.transform()->GetChild(0)->gameObject();
    if (first->GetComponent<FireEffectController>()) SimplePool::Despawn(first, false);
}

} // namespace

void BlackHoleControllerCTS::VisitFields(Engine::FieldVisitor& v) {
    v.Field("radius", radius);
    v.Field("durationScale", durationScale);
    v.Field("timeActive", timeActive);
    v.Field("totalFrameDelayAttrackGround", totalFrameDelayAttrackGround);
    v.Field("radiusDestroy", radiusDestroy);
}

void BlackHoleControllerCTS::Awake() {
    BaseWeaponController::Awake();
    // Slot 0 is this object's own transform and fullScale_ runs parallel to trChilds, so both
    // lists must be filled in the same order. The scales are read here, before OnEnable sets them
    // to zero; read on a later reuse, they would be whatever the closing shrink had left.
    trChilds.clear();
    trChilds.push_back(transform());
    WeaponParts::CollectActive(transform(), trChilds);
    fullScale_.clear();
    for (Engine::Transform* t : trChilds) fullScale_.push_back(t->localScale());
}

void BlackHoleControllerCTS::OnEnable() {
    BaseWeaponController::OnEnable();
    for (size_t i = 0; i < trChilds.size(); ++i) {
        Engine::Transform* t = trChilds[i];
        // A leftover tween on the same transform would compete with the opening one for its scale.
        Engine::Tweens::Kill(t);
        t->SetLocalScale(glm::vec3(0));
        Engine::Tweens::Scale(t, fullScale_[i], durationScale)->SetEase(Engine::Ease::OutSine);
    }
    frames_ = bites_ = 0;
    StartCoroutine(ieLife());
    // The handle is kept so that ieLife can end the pull alone while it goes on running itself.
    corouAttract = StartCoroutine(iePull());
}

void BlackHoleControllerCTS::OnDisable() {
    BaseWeaponController::OnDisable();
    StopAllCoroutines();
    corouAttract.Reset();
    for (Engine::Transform* t : trChilds) Engine::Tweens::Kill(t);
}

Engine::Routine BlackHoleControllerCTS::ieLife() {
    co_await Engine::WaitForSeconds{timeActive};
    // The pull stops before the shrink begins, so nothing more is swallowed or carved while the
    // hole closes.
    StopCoroutine(corouAttract);
    for (Engine::Transform* t : trChilds) {
        Engine::Tweens::Scale(t, glm::vec3(0), kCloseSeconds)->SetEase(Engine::Ease::Linear);
    }
    // The wait follows durationScale, not kCloseSeconds: with the default 1 it is 1.1 s, which
    // outlasts the 0.8 s shrink. A durationScale below 0.7 would despawn the hole in mid-shrink.
    co_await Engine::WaitForSeconds{durationScale + 0.1f};
    SimplePool::Despawn(gameObject(), false);
}

Engine::Routine BlackHoleControllerCTS::iePull() {
    co_await Engine::WaitForSeconds{kOpenDelay};
    // What is inside as it opens dies at once; what drifts in later is swallowed alive.
    const int n = Engine::Physics::OverlapSphere(transform()->position(), radius, found_, LayermaskMgr::maskDebris());
    // Only the first n entries of found_ belong to this query, and a reference in it can still
    // come back null.
    for (int i = 0; i < n; ++i) {
        Engine::Collider* c = found_[size_t(i)].Get();
        if (!c || !c->gameObject()->CompareTag(Tags::Animal)) continue;
        if (BaseAnimalController* animal = CityActorLookup::FindAnimal(c)) animal->Died();
    }
    frames_ = bites_ = 0;
    for (;;) {
        PullStep();
        co_await Engine::WaitForNextFrame{};
    }
}

// Replaces the body's velocity with one aimed straight at the centre, so sideways motion is lost
// but part of the speed carries over. The added speed is the depth inside the radius, held between
// 1 and 5. With radius 20, a body at rest 10 units away gets 5, and on the next step, if it is not
// falling, 5 + 5 / 1.5 = 8.3.
void BlackHoleControllerCTS::Pull(Engine::Rigidbody& body, const glm::vec3& from) const {
    const glm::vec3 centre = transform()->position();
    const glm::vec3 d = centre - from;
    const float dist = glm::length(d);
    // At the centre there is no direction to pull in, and the division below would be by zero.
    if (dist < 1e-5f) return;
    const glm::vec3 v = body.velocity();
    // A falling body keeps more of its speed than a rising or level one. Repeated steps at the
    // full added 5 level off near 15 with the divisor 1.5 and near 55 with 1.1.
    const float k = v.y < 0 ? 1.1f : 1.5f;
    body.SetVelocity(d / dist * (std::clamp(radius - dist, 1.0f, 5.0f) + glm::length(v) / k));
}

bool BlackHoleControllerCTS::Swallowable(const Engine::Collider& collider) const {
    // Measured to the collider's nearest point, not its origin, so a large object is swallowed as
    // soon as its edge comes within radiusDestroy.
    const glm::vec3 centre = transform()->position();
    return glm::distance(collider.ClosestPoint(centre), centre) < radiusDestroy;
}

void BlackHoleControllerCTS::PullStep() {
    const glm::vec3 centre = transform()->position();
    const int n = Engine::Physics::OverlapSphere(centre, radius, found_, LayermaskMgr::maskDebris());
    for (int i = 0; i < n; ++i) {
        Engine::Collider* c = found_[size_t(i)].Get();
        // An object with several colliders can be listed more than once; after one entry has
        // deactivated it, the others are skipped here.
        if (!c || !c->gameObject()->activeInHierarchy()) continue;
        Engine::GameObject& object = *c->gameObject();
        // Building pieces are recognised by component before any tag is looked at, so a piece
        // never reaches the tag branches, whatever its tag.
        if (auto* piece = object.GetComponent<GroupFractionController>()) {
            const int pull = CityDraws::Range(20, 35);
            piece->AddDamage(float(CityDraws::Range(15, 30)));
            // A piece the damage has just broken has no body left to pull.
            if (Engine::Rigidbody* body = piece->OwnBody()) {
                const glm::vec3 d = centre - object.transform()->position();
                if (glm::length(d) > 1e-5f) body->AddForce(glm::normalize(d) * float(pull), Engine::ForceMode::Acceleration);
            }
        } else if (object.CompareTag(Tags::Debris)) {
            if (Engine::Rigidbody* body = c->attachedRigidbody()) Pull(*body, object.transform()->position());
            if (Swallowable(*c)) {
                // The fire goes back to the pool before its parent is hidden; otherwise it would
                // be deactivated along with the parent and never returned.
                PutOutFire(object);
                object.SetActive(false);
            }
        } else if (object.CompareTag(Tags::Cube)) {
            if (Engine::Rigidbody* body = c->attachedRigidbody()) Pull(*body, object.transform()->position());
        } else if (object.CompareTag(Tags::Car)) {
            auto hit = CityActorLookup::FindCar(c);
            if (!hit) continue;
            if (hit.body) Pull(*hit.body, object.transform()->position());
            if (Swallowable(*c)) {
                PutOutFire(object);
                // The collider may sit on a child of the car, so the object holding the body is
                // hidden, and the collider's own object only when there is no body.
                SwallowedActors::Hide(hit.body ? hit.body->gameObject() : &object);
            }
        } else if (object.CompareTag(Tags::Animal)) {
            if (Engine::Rigidbody* body = c->attachedRigidbody()) Pull(*body, object.transform()->position());
            if (Swallowable(*c)) {
                PutOutFire(object);
                SwallowedActors::Hide(&object);
            }
        }
    }
    // The ground: a bite every few frames, each a little wider, until the next would reach
    // the pull radius.
    if (++frames_ > totalFrameDelayAttrackGround) {
        frames_ = 0;
        ++bites_;
        if (const float r = BiteRadius(radius, bites_); r > 0) ProjectileBlast::Carve(centre, r, 1);
    }
}

} // namespace CitySmash
