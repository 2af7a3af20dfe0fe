/*
 * Moves the funnel from one random point to the next while a separate coroutine times its life.
 * Wander renews itself from its tween's completion, so the chain runs until OnDisable kills the
 * tween. ieLife first lets the particles run out, then returns the object to the pool. Contacts do
 * the harm: entering kills animals, and staying leads to Push, thinned out by one shared counter.
 */
#include "MainGame/Scripts/CitySmash/Weapons/TornadoController.h"

#include "Engine/Effects/ParticleSystem.h"
#include "Engine/Physics3D/Collider.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/CitySmash/BaseAnimalController.h"
#include "MainGame/Scripts/CitySmash/BaseCarController.h"
#include "MainGame/Scripts/CitySmash/CityActorLookup.h"
#include "MainGame/Scripts/CitySmash/CityDraws.h"
#include "MainGame/Scripts/CitySmash/GroupFractionController.h"
#include "MainGame/Scripts/Config/Tags.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

namespace CitySmash {

void TornadoController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("curveMove", curveMove);
    v.Field("speed", speed);
    v.Field("timeActive", timeActive);
}

void TornadoController::Awake() {
    BaseWeaponController::Awake();
    particles = GetComponentsInChildren<Engine::ParticleSystem>(true);
}

void TornadoController::OnEnable() {
    BaseWeaponController::OnEnable();
    // A move left on this transform would pull against the one Wander is about to start.
    Engine::Tweens::Kill(transform());
    Wander();
    StartCoroutine(ieLife());
    for (Engine::ParticleSystem* p : particles) {
        // The last life ended with looping switched off, so a reused tornado has to switch it on
        // again.
        p->main.loop = true;
        if (!p->isPlaying()) p->Play();
    }
}

void TornadoController::OnDisable() {
    BaseWeaponController::OnDisable();
    StopAllCoroutines();
    Engine::Tweens::Kill(transform());
}

void TornadoController::Wander() {
    const glm::vec3 to(CityDraws::Range(-kWanderRange, kWanderRange), 0, CityDraws::Range(-kWanderRange, kWanderRange));
    // Speed-based means `speed` is units per second, not a duration: at speed 6 a leg of 12 units
    // takes 2 seconds.
    auto move = Engine::Tweens::Move(transform(), to, speed);
    move->SetSpeedBased(true)->OnComplete([this] { Wander(); });
    // A template without a curve moves at an even pace instead of standing still.
    if (curveMove.length() > 0) move->SetEase(curveMove);
}

Engine::Routine TornadoController::ieLife() {
    co_await Engine::WaitForSeconds{timeActive};
    // Only the looping ends here. The funnel goes on wandering and pushing for the 8 fade seconds,
    // so with the default timeActive it lives 16 seconds in all.
    for (Engine::ParticleSystem* p : particles) p->main.loop = false;
    co_await Engine::WaitForSeconds{kFadeSeconds};
    SimplePool::Despawn(gameObject(), false);
}

void TornadoController::OnTriggerEnter(Engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag(Tags::Animal)) return;
    if (BaseAnimalController* animal = CityActorLookup::FindAnimal(other)) animal->Died();
}

void TornadoController::OnTriggerStay(Engine::Collider* other) {
    // One counter for every contact: one report in every three to five pushes something.
    if (--cntFrameDelayAddForce >= 0 || !other) return;
    // A draw of 2 lets the next two reports pass and acts on the third.
    cntFrameDelayAddForce = CityDraws::Range(2, 5);
    Push(*other);
}

void TornadoController::Push(Engine::Collider& other) {
    Engine::GameObject& object = *other.gameObject();
    // Pieces are damaged and lifted straight up; they are not drawn toward the funnel as loose
    // objects are.
    if (auto* piece = object.GetComponent<GroupFractionController>()) {
        const int lift = CityDraws::Range(10, 30);
        piece->AddDamage(float(CityDraws::Range(5, 23)));
        // A piece the damage has just broken has no body left to lift.
        if (Engine::Rigidbody* body = piece->OwnBody()) body->AddForce({0, float(lift), 0}, Engine::ForceMode::Acceleration);
        return;
    }
    Engine::Rigidbody* body = nullptr;
    if (object.CompareTag(Tags::Debris) || object.CompareTag(Tags::Cube) || object.CompareTag(Tags::Animal)) {
        body = other.attachedRigidbody();
    } else if (object.CompareTag(Tags::Car)) {
        // A car's body comes from the lookup along with its controller, since the car also has to
        // be stopped before it is pulled.
        auto hit = CityActorLookup::FindCar(&other);
        if (!hit) return;
        hit.car->StopCar(false);
        body = hit.body;
    }
    // Objects with none of the tags above end here, as do tagged ones without a body.
    if (!body) return;
    const glm::vec3 here = transform()->position();
    const glm::vec3 at = body->transform()->position();
    const float n = float(CityDraws::Range(20, 60));
    // The sideways pull equals the offset to the funnel, so it grows with distance: a body 3 units
    // to the right gets -3 in x, against an upward part of 20 to 60.
    body->AddForce({here.x - at.x, n, here.z - at.z}, Engine::ForceMode::Acceleration);
}

} // namespace CitySmash
