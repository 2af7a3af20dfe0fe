#pragma once
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "Engine/Core/Random.h"

namespace Engine::EffectMath {

// A uniform point inside the unit ball.
inline glm::vec3 InsideUnitSphere(RandomSource& rng) {
    for (;;) {
        const glm::vec3 p{rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

// A unit vector at right angles to `d` (any, when `d` is zero).
inline glm::vec3 AnyPerpendicular(const glm::vec3& d) {
    const glm::vec3 axis = std::fabs(d.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 c = glm::cross(d, axis);
    const float len = glm::length(c);
    return len > 1e-12f ? c / len : glm::vec3(0, 1, 0);
}

// `v` made unit length, or `fallback` when it is (nearly) zero or not finite.
inline glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
    const float len = glm::length(v);
    if (!(len > 1e-12f) || !std::isfinite(len)) return fallback;
    return v / len;
}

} // namespace Engine::EffectMath
