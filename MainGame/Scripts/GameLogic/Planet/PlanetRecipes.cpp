/*
 * Writes the planets into the block terrain in two steps. SphereStep fills nested solid spheres;
 * SurfaceStep then adds patches, craters or bands. Patches and craters find the surface by casting
 * rays at the planet's colliders, so the sphere builds must be applied before SurfaceStep runs,
 * while bands are computed from distances alone. The order of the random draws is part of the
 * behaviour, since a scripted source answers them one by one.
 */
#include "MainGame/Scripts/GameLogic/Planet/PlanetRecipes.h"

#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "Engine/Physics3D/Physics.h"
#include "Engine/Terrain/BlockTerrain.h"
#include "MainGame/Scripts/GameLogic/Planet/PlanetDraws.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"

namespace {

struct Sphere {
    int radius;
    Engine::BlockId id;
};

// Largest first: each smaller sphere overwrites the core of the one before.
const std::vector<Sphere>& Spheres(int planet) {
    // Indexed by planet number. In the first row, radius 35 with id 5 followed by radius 34 with
    // id 4 leaves id 5 as a thin outer skin. The last row starts at 30, so that planet's bands use
    // radius 30 instead of kRadius.
    static const std::vector<Sphere> table[6] = {
        {{35, 5}, {34, 4}, {31, 3}, {25, 2}, {19, 1}, {10, 0}},
        {{35, 9}, {32, 2}, {22, 1}, {12, 0}},
        {{35, 16}, {33, 7}, {29, 4}, {22, 1}, {12, 0}},
        {{35, 13}, {33, 15}, {25, 4}, {19, 1}, {10, 0}},
        {{35, 7}, {34, 4}, {31, 3}, {25, 2}, {19, 1}, {10, 0}},
        {{30, 7}, {29, 4}, {26, 3}, {20, 2}, {14, 1}, {8, 0}},
    };
    static const std::vector<Sphere> none;
    return planet >= 0 && planet < 6 ? table[planet] : none;
}

constexpr int kRadius = 35;
// Places on the 70 by 70 face map whose middle is 35: (20, 50) lies 15 cells to one side of the
// axis and 15 to the other.
const glm::ivec2 kFixedSeeds[4] = {{20, 20}, {50, 50}, {20, 50}, {50, 20}};

// Both bounds are strict. For r = 35 the distance must lie between 33.5 and 35, so (34, 0, 0)
// belongs to the shell while (33, 0, 0) and (35, 0, 0) do not.
bool InShell(int x, int y, int z, int r) {
    float d = std::sqrt(float(x * x + y * y + z * z));
    return float(r) - 1.5f < d && d < float(r);
}

} // namespace

void PlanetRecipes::SphereStep(int planet) {
    for (const Sphere& s : Spheres(planet)) terrain_.FillSphere({0, 0, 0}, s.radius, s.id);
    terrain_.Refresh();
    if (planet == Satun) {
        GenerateAtmosphereRing(35, 45, 11);
        // Overwrites the inner edge of the wider ring just laid: distance 36 changes to id 4,
        // distance 37 keeps id 11.
        GenerateAtmosphereRing(35, 37, 4);
        terrain_.Refresh();
    }
}

void PlanetRecipes::SeededBlobs(DirectionType d, int scanLo, int scanHi, int probLo, int probHi, Engine::BlockId id,
                                int percentA, Engine::BlockId idB, bool replace) {
    for (glm::ivec2 seed : kFixedSeeds) {
        int scan = draws_.Range(scanLo, scanHi);
        int prob = draws_.Range(probLo, probHi);
        // A negative percentA takes id without spending a draw. With 60, draws 0..59 give id and
        // 60..99 give idB.
        Engine::BlockId pick = percentA < 0 ? id : (draws_.Range(0, 99) < percentA ? id : idB);
        GenerateShapeSurface(kRadius, scan, seed, prob, d, pick, replace);
    }
}

void PlanetRecipes::SurfaceStep(int planet) {
    // Two separate statements fix which coordinate is drawn first; C++ leaves the order of
    // constructor arguments open. Offsets -10..9 give map places 25..44, and the widest used,
    // -25..24, give 10..59, so each seed stays on the map.
    auto drawnSeed = [this](int lo, int hi) {
        int a = draws_.Range(lo, hi);
        int b = draws_.Range(lo, hi);
        return glm::ivec2(kRadius + a, kRadius + b);
    };
    auto blob = [&](DirectionType d, int scanLo, int scanHi, int seedLo, int seedHi, Engine::BlockId id, bool replace) {
        int scan = draws_.Range(scanLo, scanHi);
        glm::ivec2 seed = drawnSeed(seedLo, seedHi);
        int prob = draws_.Range(6, 11);
        GenerateShapeSurface(kRadius, scan, seed, prob, d, id, replace);
    };
    switch (planet) {
        case Earth:
            for (int i = 0; i < 6; ++i) {
                auto d = static_cast<DirectionType>(i);
                // Order matters within a face: the larger patch goes down first and the following
                // ones may paint over it.
                blob(d, 25, 54, -10, 9, 7, false);
                blob(d, 12, 24, -10, 9, 6, false);
                SeededBlobs(d, 10, 24, 7, 9, 7, 50, 6, false);
            }
            break;
        case Mars:
            for (int i = 0; i < 6; ++i) {
                auto d = static_cast<DirectionType>(i);
                blob(d, 29, 54, -10, 9, 10, false);
                blob(d, 23, 34, -15, 14, 10, false);
                blob(d, 12, 24, -10, 9, 8, false);
                SeededBlobs(d, 10, 24, 7, 9, 10, 60, 8, false);
            }
            break;
        case Mercury:
            for (int i = 0; i < 6; ++i) {
                auto d = static_cast<DirectionType>(i);
                for (int k = 0; k < 3; ++k) blob(d, 10, 24, -25, 24, 14, true);
                // With -1 no id is drawn, and replace limits the paint to places where the terrain
                // reports a block.
                SeededBlobs(d, 10, 24, 7, 9, 14, -1, 14, true);
            }
            Craters(14);
            break;
        case Neptune:
            for (int posY : {-25, -17, -5, 0, 5, 15, 25}) CreateRing(posY, kRadius, draws_.Range(3, 5), 12);
            break;
        case Jupiter: {
            const std::pair<int, Engine::BlockId> rows[] = {{-32, 11}, {-25, 4}, {-17, 11}, {-5, 4},
                                                            {0, 11},   {5, 4},   {15, 4},   {25, 11}};
            // At y = -34 this is a small cap near the pole. Its lower ragged row at -35 falls
            // outside the shell and paints nothing.
            CreateRing(-34, kRadius, 1, 4);
            for (auto [posY, id] : rows) CreateRing(posY, kRadius, draws_.Range(3, 5), id);
            CreateRing(30, kRadius, 1, 4);
            break;
        }
        case Satun:
            for (int posY : {-32, -25, -17, -5, 0, 5, 15, 25}) CreateRing(posY, 30, draws_.Range(3, 5), 11);
            break;
        default:
            // An unknown planet leaves without a refresh, as nothing was changed.
            return;
    }
    terrain_.Refresh();
}

// Grows a random patch on a flat square map, then projects it onto one face. In each pass every
// cell of the patch may win at most one free neighbour, the first whose roll succeeds, so the
// patch at most doubles per pass: 1, 2, 4. A seed off the map paints nothing and uses no draws.
void PlanetRecipes::GenerateShapeSurface(int radiusPlanet, int radiusScan, glm::ivec2 seed, int probability,
                                         DirectionType direction, Engine::BlockId id, bool replace) {
    const int side = 2 * radiusPlanet;
    blob_.clear();
    if (side <= 0 || seed.x < 0 || seed.y < 0 || seed.x >= side || seed.y >= side) return;
    taken_.assign(size_t(side) * size_t(side), 0);
    auto free = [&](glm::ivec2 c) { return c.x >= 0 && c.y >= 0 && c.x < side && c.y < side && !taken_[size_t(c.y * side + c.x)]; };
    auto take = [&](glm::ivec2 c) { taken_[size_t(c.y * side + c.x)] = 1; };
    blob_.push_back(seed);
    take(seed);
    for (int pass = 0; pass < radiusScan; ++pass) {
        pass_.clear();
        for (glm::ivec2 c : blob_) {
            for (const glm::ivec2& o : kAround) {
                glm::ivec2 n = c + o;
                if (!free(n)) continue;
                if (draws_.Range(0, 99) < probability) {
                    pass_.push_back(n);
                    // Marked at once, so another cell in the same pass cannot claim it too and the
                    // patch holds no duplicates.
                    take(n);
                    break;
                }
            }
        }
        // New cells join only after the pass: they must not grow in the pass that made them, and
        // appending to blob_ inside its own loop would invalidate the iteration.
        blob_.insert(blob_.end(), pass_.begin(), pass_.end());
    }
    for (glm::ivec2 c : blob_) Paint(c, radiusPlanet, direction, id, replace);
}

void PlanetRecipes::Paint(glm::ivec2 cell, int radiusPlanet, DirectionType direction, Engine::BlockId id, bool replace) {
    // Map cell (50, 20) with radius 35 becomes a = 15, b = -15, the ray's offsets across the face.
    // Rays from the map's corners pass beside the round planet and paint nothing.
    const float a = float(cell.x - radiusPlanet), b = float(cell.y - radiusPlanet), s = kRayStart;
    glm::vec3 origin, dir;
    switch (direction) {
        case DirectionType::Foward: origin = {a, b, -s}; dir = {0, 0, 1}; break;
        case DirectionType::Back: origin = {a, b, s}; dir = {0, 0, -1}; break;
        case DirectionType::Up: origin = {a, -s, b}; dir = {0, 1, 0}; break;
        case DirectionType::Down: origin = {a, s, b}; dir = {0, -1, 0}; break;
        case DirectionType::Right: origin = {-s, a, b}; dir = {1, 0, 0}; break;
        case DirectionType::Left: origin = {s, a, b}; dir = {-1, 0, 0}; break;
        default: return;
    }
    Engine::RaycastHit hit;
    // Only the planet: weapons fired meanwhile must not catch the paint.
    if (!Engine::Physics::Raycast(Engine::Ray(origin, dir), hit, kRayLength, LayermaskMgr::maskCorePlanet())) return;
    // The hit lies on a block's face, where rounding could pick either neighbour. Half a block
    // against the normal lands inside the block that was hit: z = -30 with normal -z gives -29.5.
    const glm::vec3 under = hit.point - 0.5f * hit.normal;
    if (replace && !terrain_.GetBlockAtPos(under)) return;
    terrain_.SetBlockAtPos(under, id);
}

void PlanetRecipes::Craters(Engine::BlockId id) {
    for (int i = 0; i < kCraterTries; ++i) {
        const glm::vec3 q = draws_.Ball();
        // A point at the centre gives no direction: the try counts but casts nothing.
        if (glm::length(q) < 1e-6f) continue;
        Engine::RaycastHit hit;
        // Cast from outside along -q towards the centre. A miss uses up its try, so at most
        // kCraterTries blocks change.
        if (!Engine::Physics::Raycast(Engine::Ray(kRayStart * q, -q), hit, kRayStart, LayermaskMgr::maskCorePlanet())) continue;
        const glm::vec3 under = hit.point - 0.5f * hit.normal;
        if (terrain_.GetBlockAtPos(under)) terrain_.SetBlockAtPos(under, id);
    }
}

// Paints whole rows from posY upwards, then a broken row on each side to roughen the edge. posY 5
// with thickness 3 fills y = 5, 6 and 7, and the broken rows are 4 and 8.
void PlanetRecipes::CreateRing(int posY, int radius, int thickness, Engine::BlockId id) {
    for (int y = posY; y < posY + thickness; ++y) {
        for (int x = -radius; x <= radius; ++x) {
            for (int z = -radius; z <= radius; ++z) {
                if (InShell(x, y, z, radius)) terrain_.SetBlock(x, y, z, id);
            }
        }
    }
    CreateRingFault(posY - 1, radius, id);
    CreateRingFault(posY + thickness, radius, id);
}

// Alternates gaps and painted runs over the shell cells of one row, counted in scan order, x then
// z. The toggle comes when run drops below zero, so a draw of 6 covers 7 cells: the first gap is 7
// to 15 cells long, later runs 3 to 20.
void PlanetRecipes::CreateRingFault(int y, int radius, Engine::BlockId id) {
    int run = draws_.Range(6, 14);
    bool painting = false;
    for (int x = -radius; x <= radius; ++x) {
        for (int z = -radius; z <= radius; ++z) {
            if (!InShell(x, y, z, radius)) continue;
            if (painting) terrain_.SetBlock(x, y, z, id);
            if (--run < 0) {
                run = draws_.Range(2, 19);
                painting = !painting;
            }
        }
    }
}

void PlanetRecipes::GenerateAtmosphereRing(int minRadius, int maxRadius, Engine::BlockId id) {
    for (int x = -maxRadius; x <= maxRadius; ++x) {
        for (int z = -maxRadius; z <= maxRadius; ++z) {
            float d = std::sqrt(float(x * x + z * z));
            // A flat disc one block thick at y = 0. The strict inner bound of 35 leaves open space
            // around a planet of radius 30.
            if (float(minRadius) < d && d < float(maxRadius)) terrain_.SetBlock(x, 0, z, id);
        }
    }
}
