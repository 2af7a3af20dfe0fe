/*
 * Builds the callback that a blast sweep applies to building pieces, with all of its numbers
 * copied into the closure.
 */
#include "MainGame/Scripts/CitySmash/CityPieceRules.h"

#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/CitySmash/GroupFractionController.h"

namespace CitySmash {

BlastSweep::PieceRule CityPieceRules::Explosion(float percentFiring, float damage, float perUnit, float radius,
                                                const glm::vec3& centre) {
    return [=](Engine::GameObject& object, Engine::Collider&, float distance) {
        auto* piece = object.GetComponent<GroupFractionController>();
        if (!piece) return false;
        piece->percentFiring = percentFiring;
        // Damage falls linearly: 420 with 10 per unit gives 400 at distance 2.
        piece->ExplosionDamage(damage - perUnit * distance, radius, centre);
        return true;
    };
}

} // namespace CitySmash
