#include "MainGame/Scripts/CitySmash/CityPieceRules.h"

#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/CitySmash/BaseAnimalController.h"
#include "MainGame/Scripts/CitySmash/BaseCarController.h"
#include "MainGame/Scripts/CitySmash/GroupFractionController.h"

namespace CitySmash {

BlastSweep::PieceRule CityPieceRules::Explosion(float percentFiring, float damage, float perUnit, float radius,
                                                const glm::vec3& centre) {
    return [=](Engine::GameObject& object, Engine::Collider&, float distance) {
        auto* piece = object.GetComponent<GroupFractionController>();
        if (!piece) return false;
        piece->percentFiring = percentFiring;
        piece->ExplosionDamage(damage - perUnit * distance, radius, centre);
        return true;
    };
}

void CityPieceRules::InstallActorHooks() {
    // The sweep hands over a "car" collider's parent: the nearest car from there up, as
    // CityActorLookup::FindCar finds it from the collider (whose own object holds no car).
    CityActorHooks::explodeCar = [](Engine::GameObject& carNode) {
        auto* car = carNode.GetComponentInParent<BaseCarController>(true);
        if (!car) return false;
        car->Explosion();
        return true;
    };
    CityActorHooks::killAnimal = [](Engine::GameObject& animal) {
        auto* a = animal.GetComponent<BaseAnimalController>();
        if (!a) return false;
        a->Died();
        return true;
    };
}

} // namespace CitySmash
