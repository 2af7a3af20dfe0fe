/*
 * Backs the planet draws with the engine's random source, adapting its results to the ranges
 * promised here.
 */
#include "MainGame/Scripts/GameLogic/Planet/PlanetDraws.h"

#include "Engine/Core/Random.h"

int PlanetDraws::Range(int minInclusive, int maxInclusive) {
    // The engine's upper end is exclusive, hence the + 1: Range(3, 5) can return 5.
    return Engine::Random::Range(minInclusive, maxInclusive + 1);
}

glm::vec2 PlanetDraws::Disc() { return Engine::Random::InsideUnitCircle(); }

glm::vec3 PlanetDraws::Ball() {
    for (;;) {
        // Cube points outside the ball are redrawn, which keeps the density even.
        glm::vec3 p(Engine::Random::Range(-1.f, 1.f), Engine::Random::Range(-1.f, 1.f), Engine::Random::Range(-1.f, 1.f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
    }
}

PlanetDraws& PlanetDraws::Shared() {
    static PlanetDraws draws;
    return draws;
}
