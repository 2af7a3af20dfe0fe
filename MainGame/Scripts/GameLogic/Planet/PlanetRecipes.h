#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Terrain/BlockGrid.h"
#include "MainGame/Scripts/Utils/DirectionType.h"

namespace Engine {
class BlockTerrain;
}

class PlanetDraws;

// The six planet recipes on the block terrain: nested solid spheres at the origin at once, then
// a surface step of blobs (found by rays at the applied colliders), bands or craters.
class PlanetRecipes {
public:
    enum Planet { Earth = 0, Mars = 1, Mercury = 2, Neptune = 3, Jupiter = 4, Satun = 5 };

    PlanetRecipes(Engine::BlockTerrain& terrain, PlanetDraws& draws) : terrain_(terrain), draws_(draws) {}

    // The spheres (and Satun's flat rings), then a refresh.
    void SphereStep(int planet);
    // Blobs, bands or craters, then one refresh. Needs the sphere step's colliders applied.
    void SurfaceStep(int planet);

    // A percentA below 0 keeps `id` without a draw.
    // Grows one blob of `radiusScan` passes from `seed` on a 2R x 2R grid and paints it onto the
    // face that rays travelling in `direction` meet first.
    void GenerateShapeSurface(int radiusPlanet, int radiusScan, glm::ivec2 seed, int probability,
                              DirectionType direction, Engine::BlockId id, bool replace);
    // A band of the outer shell in rows posY .. posY + thickness - 1, edged by dashed rows.
    void CreateRing(int posY, int radius, int thickness, Engine::BlockId id);
    // One dashed row of the outer shell.
    void CreateRingFault(int y, int radius, Engine::BlockId id);
    // A flat ring in the plane y = 0 between the two distances (both excluded).
    void GenerateAtmosphereRing(int minRadius, int maxRadius, Engine::BlockId id);

    // The growth's cells (grid coordinates) of the last GenerateShapeSurface, for tests.
    const std::vector<glm::ivec2>& lastBlob() const { return blob_; }

    static constexpr float kRayStart = 50.f;
    static constexpr float kRayLength = 150.f;
    static constexpr int kCraterTries = 900;
    // The neighbour order of the growth.
    static constexpr glm::ivec2 kAround[8] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

private:
    void Paint(glm::ivec2 cell, int radiusPlanet, DirectionType direction, Engine::BlockId id, bool replace);
    void Craters(Engine::BlockId id);
    void SeededBlobs(DirectionType d, int scanLo, int scanHi, int probLo, int probHi, Engine::BlockId id, int percentA,
                     Engine::BlockId idB, bool replace);

    Engine::BlockTerrain& terrain_;
    PlanetDraws& draws_;
    std::vector<glm::ivec2> blob_;
    std::vector<glm::ivec2> pass_;
    std::vector<uint8_t> taken_;
};
