#pragma once
#include <glm/vec3.hpp>

// Whether a ball around a point meets the planet, for the creatures that dig where their body
// touches it. The planet's chunk colliders are shells of triangles: a ball lying wholly inside
// the blocks touches none of them, and a creature wriggling through the core would stop digging.
// So the ball is tested against the terrain's blocks as they are now: any solid cell that the
// ball reaches into.
class PlanetProbe {
public:
    // False without a planet, or for a negative or non-finite radius or point.
    static bool Meets(const glm::vec3& centre, float radius);
};
