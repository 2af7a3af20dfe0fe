#pragma once
#include <glm/vec3.hpp>

#include "MainGame/Scripts/CitySmash/BlastSweep.h"

namespace CitySmash {

// The blast sweep's rules for building pieces, by the weapons' own numbers.
class CityPieceRules {
public:
    // A piece within the sweep gets `percentFiring` and then
    // ExplosionDamage(damage - perUnit × distance, radius, centre), the distance measured from
    // the centre to the piece collider's closest point; false for an object that is no piece.
    static BlastSweep::PieceRule Explosion(float percentFiring, float damage, float perUnit, float radius,
                                           const glm::vec3& centre);
};

} // namespace CitySmash
