/*
 * Replaces chosen components of 2-D and 3-D vectors, returning a new vector and leaving the input
 * as it was.
 */
#pragma once
#include <cmath>
#include <limits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace OrvFramework {

// "Keep this component" is spelled NaN (VectorExtension::Keep).
class VectorExtension {
public:
    // NaN serves as the marker because every ordinary number, including 0 and -1, is a valid new
    // component.
    static constexpr float Keep = std::numeric_limits<float>::quiet_NaN();

    static glm::vec2 ChangeMember(const glm::vec2& origin, float newX, float newY) {
        return {Pick(origin.x, newX), Pick(origin.y, newY)};
    }
    static glm::vec3 ChangeMember(const glm::vec3& origin, float newX, float newY, float newZ = Keep) {
        return {Pick(origin.x, newX), Pick(origin.y, newY), Pick(origin.z, newZ)};
    }

private:
    // An equality test against Keep would never match, since NaN differs from itself; hence isnan.
    static float Pick(float old, float v) { return std::isnan(v) ? old : v; }
};

} // namespace OrvFramework
