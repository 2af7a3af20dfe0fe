#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Core/Random.h"
#include "MainGame/Scripts/CitySmash/MapCityType.h"
#include "MainGame/Scripts/Utils/GenerateMap.h"

namespace Engine {
class BlockTerrain;
}

namespace CitySmash {

// The city's block ground: the recipe laid under every map, a map's own cells over it, and the
// carving by which weapons remove blocks.
class CityGround {
public:
    // Block ids of the recipe's layers.
    static constexpr int kRockId = 21;
    static constexpr int kSoilId = 22;
    static constexpr int kClayId = 4;
    static constexpr int kConcreteId = 17;
    // Nothing at or below this height is carved away.
    static constexpr float kCarveFloor = -19;

    // Four boxes, each over the last: x -60..59, z -90..89; y -20..-9 rock, -8..-4 soil,
    // -3..-2 clay and a top layer -1 of concrete (City) or soil (Farm). Any other type lays
    // nothing.
    static void LayRecipe(Engine::BlockTerrain& ground, MapCityType mapType);
    // The map's cells in file order (-1 empties a cell).
    static void ApplyMap(Engine::BlockTerrain& ground, const GenerateMap::MapGroundData& data);

    // Removes a ball around p whose height is squashed by `compress` (no block farther than
    // r × compress above or below p), and nothing at or below height -19. Every offset d with
    // components from -trunc(r) to floor(r) is tested: |d| at most r × (1 + (compress - 1) × t),
    // t = |d.y| / (r × compress) clamped to [0, 1], and p.y + d.y above -19; the cell of p + d
    // is then emptied. r or compress not above 0 removes nothing. Returns the blocks removed;
    // `scratch` is reused between calls.
    static int Carve(Engine::BlockTerrain& ground, glm::vec3 p, float r, float compress,
                     std::vector<glm::ivec3>& scratch);
    // The same ball with a ragged rim: around the vertical axis, every other sector of 20
    // degrees keeps its outer part (beyond 0.65 r) with 40 chances in 100 per block.
    static int CarveRagged(Engine::BlockTerrain& ground, glm::vec3 p, float r, float compress,
                           Engine::RandomSource& random);

    // The test of one offset, shared by both carvings.
    static float CarveLimit(float r, float compress, int dy);
};

} // namespace CitySmash
