/*
 * Tests a ball against the terrain cell by cell, stopping at the first solid cell it reaches.
 */
#include "MainGame/Scripts/Weapon/PlanetProbe.h"

#include <cmath>

#include <glm/common.hpp>

#include "Engine/Terrain/BlockTerrain.h"
#include "MainGame/Scripts/Weapon/PlanetTarget.h"

namespace {
// Past this a ball is no creature's limb: nothing is looked up.
constexpr float kMaxRadius = 16;
} // namespace

bool PlanetProbe::Meets(const glm::vec3& centre, float radius) {
    // Writing the test as !(radius >= 0) also rejects NaN, which a plain radius < 0 would let
    // through. The limits keep the cell coordinates within int range and the triple loop short.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z) || !(radius >= 0) ||
        radius > kMaxRadius || glm::max(glm::abs(centre.x), glm::max(glm::abs(centre.y), glm::abs(centre.z))) > 1e6f) {
        return false;
    }
    const Engine::BlockTerrain* planet = PlanetTarget::terrain();
    if (!planet) return false;
    const glm::ivec3 lo = Engine::BlockTerrain::CellAt(centre - glm::vec3(radius));
    const glm::ivec3 hi = Engine::BlockTerrain::CellAt(centre + glm::vec3(radius));
    const float r2 = radius * radius;
    for (int z = lo.z; z <= hi.z; ++z) {
        for (int y = lo.y; y <= hi.y; ++y) {
            for (int x = lo.x; x <= hi.x; ++x) {
                // The cell's nearest point to the centre.
                const glm::vec3 cell{float(x), float(y), float(z)};
                // A cell spans one unit from its corner. For centre.x = 2.5 and cell 4 the nearest
                // x is 4, giving d.x = 1.5; a ball of radius 1.5 that just touches it counts.
                const glm::vec3 d = glm::clamp(centre, cell, cell + 1.0f) - centre;
                if (d.x * d.x + d.y * d.y + d.z * d.z <= r2 && planet->GetBlock({x, y, z}) >= 0) return true;
            }
        }
    }
    return false;
}
