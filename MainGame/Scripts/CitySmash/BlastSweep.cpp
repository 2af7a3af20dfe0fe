/*
 * Gathers the colliders around a point and gives each the effect its kind calls for. The row's
 * piece rule is asked first and can claim the object; otherwise the tag chooses between debris,
 * cube, car and animal, and other tags are left alone. Effects happen while the list is being
 * walked, so each entry is checked again when its turn comes.
 */
#include "MainGame/Scripts/CitySmash/BlastSweep.h"

#include <glm/geometric.hpp>

#include "Engine/Physics3D/Collider.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/CitySmash/BaseAnimalController.h"
#include "MainGame/Scripts/CitySmash/BaseCarController.h"
#include "MainGame/Scripts/CitySmash/CityActorLookup.h"
#include "MainGame/Scripts/Config/Tags.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Utils/UltilsFuntion.h"

namespace CitySmash {

namespace {

// An object without a rigid body of its own is passed over.
void Push(Engine::GameObject& object, const glm::vec3& centre, const ExplosionPush& p) {
    if (auto* body = object.GetComponent<Engine::Rigidbody>()) {
        body->AddExplosionForce(p.force, centre, p.radius, p.upwardsModifier, p.mode);
    }
}

} // namespace

int BlastSweep::Collect(const glm::vec3& centre, float radius, std::vector<Engine::ObjectRef<Engine::Collider>>& out) {
    return Engine::Physics::OverlapSphere(centre, radius, out, LayermaskMgr::maskDebris());
}

void BlastSweep::Apply(const glm::vec3& centre, const std::vector<Engine::ObjectRef<Engine::Collider>>& colliders,
                       int count, const Row& row, Engine::RandomSource& random) {
    for (int i = 0; i < count && i < int(colliders.size()); ++i) {
        Engine::Collider* col = colliders[size_t(i)].Get();
        // A piece rule run for an earlier collider may have destroyed this one or switched it off.
        if (!col || !col->gameObject()->activeInHierarchy()) continue;
        Engine::GameObject& object = *col->gameObject();
        // The distance runs to the nearest point of the collider, not to its middle: a box centred
        // 5 away with a half depth of 2 facing the blast counts as 3 away.
        if (row.piece && row.piece(object, *col, glm::distance(centre, col->ClosestPoint(centre)))) continue;
        const std::string& tag = object.tag();
        if (tag == Tags::Debris) {
            // The draw gives 0 to 99, so a chance of 9 passes for 0 to 8, and a chance of 0 never
            // does.
            if (random.Range(0, 100) < row.debrisFireChance) UltilsFuntion::SpawnFireEffectInside(object.transform());
            Push(object, centre, row.debris);
        } else if (tag == Tags::Cube) {
            if (row.pushCube) Push(object, centre, row.cube);
        } else if (tag == Tags::Car) {
            const CityActorLookup::CarHit car = CityActorLookup::FindCar(col);
            if (!car || !car.body) continue;
            // The explosion goes before the push: StopCar zeroes the velocity and lifts the
            // rotation freeze, so the push meets a body at rest that is free to turn. A car
            // already stopped is still pushed, and one with several matching colliders is pushed
            // for each.
            car.car->Explosion();
            car.body->AddExplosionForce(row.car.force, centre, row.car.radius, row.car.upwardsModifier, row.car.mode);
        } else if (tag == Tags::Animal) {
            BaseAnimalController* animal = CityActorLookup::FindAnimal(col);
            if (!animal) continue;
            animal->Died();
            Push(object, centre, row.animal);
        }
    }
}

void BlastSweep::Run(const glm::vec3& centre, float radius, const Row& row, Engine::RandomSource& random) {
    // A list per run: a rule may start another sweep.
    std::vector<Engine::ObjectRef<Engine::Collider>> found;
    const int n = Collect(centre, radius, found);
    Apply(centre, found, n, row, random);
}

} // namespace CitySmash
