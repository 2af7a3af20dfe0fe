/*
 * Builds the rows that tell the sweep how to treat pieces, debris, cubes, cars and animals, and
 * runs the burst that uses them. The caller builds a row first, then Burst applies it after the
 * projectile has gone back to the pool. For that reason the piece rules hold copies of damage,
 * radius and centre and never refer to the projectile.
 */
#include "MainGame/Scripts/CitySmash/Weapons/ProjectileBlast.h"

#include "Engine/Core/Random.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/CitySmash/CitySmashMgr.h"
#include "MainGame/Scripts/CitySmash/GroupFractionController.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

namespace CitySmash {

namespace {

GroupFractionController* PieceOf(Engine::GameObject& object) { return object.GetComponent<GroupFractionController>(); }

} // namespace

BlastSweep::Row ProjectileBlast::Bomb(float damage, float radius, const glm::vec3& centre) {
    auto rule = [damage, radius, centre](Engine::GameObject& object, Engine::Collider&, float d) {
        GroupFractionController* piece = PieceOf(object);
        if (!piece) return false;
        piece->percentFiring = 9;
        // The falloff is mild: with damage 450 and radius 10, a piece 5 units away takes 435 and
        // one at the rim takes 420.
        piece->ExplosionDamage(PieceDamage(damage, d, radius), radius, centre);
        return true;
    };
    return BlastSweep::Row::Uniform(rule, {damage, radius, 0.5f, Engine::ForceMode::Force});
}

BlastSweep::Row ProjectileBlast::Nuclear(float damage, float radius, const glm::vec3& centre) {
    BlastSweep::Row row;
    row.piece = [damage, radius, centre](Engine::GameObject& object, Engine::Collider&, float) {
        GroupFractionController* piece = PieceOf(object);
        if (!piece) return false;
        piece->percentFiring = 15;
        // Distance plays no part here: each piece the sweep passes in is broken outright and then
        // given the full damage.
        piece->ForceBreak();
        piece->ExplosionDamage(damage, radius, centre);
        return true;
    };
    // Debris gets five times the strength used for cubes and cars, with the same widened reach: a
    // radius of 10 becomes 25. Animals keep the plain radius.
    row.debris = {5 * damage, 2.5f * radius, 2, Engine::ForceMode::Acceleration};
    row.cube = row.car = {damage, 2.5f * radius, 2, Engine::ForceMode::Acceleration};
    row.animal = {damage, radius, 0.5f, Engine::ForceMode::Force};
    return row;
}

BlastSweep::Row ProjectileBlast::Meteor(float damage, float radius, const glm::vec3& centre) {
    auto rule = [damage, radius, centre](Engine::GameObject& object, Engine::Collider&, float d) {
        GroupFractionController* piece = PieceOf(object);
        if (!piece) return false;
        // A piece that is spared still returns true; false is kept for objects that have no piece
        // component.
        if (object.transform()->position().y - centre.y >= kMeteorReachUp) return true;
        // With radius 9, pieces nearer than 6 are broken first; those farther out only take the
        // damage, which has no falloff.
        if (d < 2 * radius / 3) {
            piece->percentFiring = 9;
            piece->ForceBreak();
        }
        piece->ExplosionDamage(damage, radius, centre);
        return true;
    };
    return BlastSweep::Row::Uniform(rule, {damage, 0.5f * radius, 0.5f, Engine::ForceMode::Force});
}

void ProjectileBlast::Burst(Engine::GameObject& self, float carveRadius, float carveCompress,
                            const std::shared_ptr<Engine::GameObject>& effect, float radius,
                            const BlastSweep::Row& row) {
    // Copied up front because the sweep still needs the centre after `self` has been despawned.
    const glm::vec3 at = self.transform()->position();
    Carve(at, carveRadius, carveCompress);
    Effect(effect, at);
    std::vector<Engine::ObjectRef<Engine::Collider>> found;
    const int n = BlastSweep::Collect(at, radius, found);
    SimplePool::Despawn(&self, false);
    BlastSweep::Apply(at, found, n, row, Engine::Random::Source());
}

void ProjectileBlast::Carve(const glm::vec3& at, float radius, float compress) {
    if (CitySmashMgr::instance) CitySmashMgr::instance->DestroyAtPos(at, radius, compress, true);
}

void ProjectileBlast::Effect(const std::shared_ptr<Engine::GameObject>& effect, const glm::vec3& at) {
    if (effect) SimplePool::Spawn(effect, at, glm::quat(1, 0, 0, 0));
}

} // namespace CitySmash
