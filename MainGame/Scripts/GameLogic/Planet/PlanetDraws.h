#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// The random draws of the planet mode: the game draws from the shared source, tests script them.
class PlanetDraws {
public:
    virtual ~PlanetDraws() = default;
    // A uniform integer in [minInclusive, maxInclusive].
    virtual int Range(int minInclusive, int maxInclusive);
    // A uniform point of the unit disc.
    virtual glm::vec2 Disc();
    // A uniform point of the unit ball.
    virtual glm::vec3 Ball();

    // The draws of the shared random source.
    static PlanetDraws& Shared();
};
