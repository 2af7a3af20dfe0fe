/*
 * Resolves a hit collider to its actor, climbing the ancestors for a car but not for an animal,
 * and gives an empty result for a null collider.
 */
#include "MainGame/Scripts/CitySmash/CityActorLookup.h"

#include "Engine/Physics3D/Collider.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/CitySmash/BaseAnimalController.h"
#include "MainGame/Scripts/CitySmash/BaseCarController.h"

namespace CitySmash {

CityActorLookup::CarHit CityActorLookup::FindCar(const Engine::Collider* collider) {
    CarHit hit;
    if (!collider) return hit;
    hit.car = collider->gameObject()->GetComponentInParent<BaseCarController>(true);
    // Taken from the car's object, because the collider may sit on a child that has no body.
    if (hit.car) hit.body = hit.car->gameObject()->GetComponent<Engine::Rigidbody>();
    return hit;
}

BaseAnimalController* CityActorLookup::FindAnimal(const Engine::Collider* collider) {
    return collider ? collider->gameObject()->GetComponent<BaseAnimalController>() : nullptr;
}

} // namespace CitySmash
