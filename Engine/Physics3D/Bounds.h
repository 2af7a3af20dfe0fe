/*
 * Stores a box as center and half size and derives its corners on request.
 */
#pragma once
#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// An axis-aligned box in world space.
struct Bounds {
    glm::vec3 center{0, 0, 0};
    glm::vec3 extents{0, 0, 0};  // half the size

    // Per axis, lo 1 and hi 5 give center 3 and extents 2.
    static Bounds FromMinMax(const glm::vec3& lo, const glm::vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    glm::vec3 size() const { return extents * 2.0f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    bool Contains(const glm::vec3& p) const {
        const glm::vec3 d = glm::abs(p - center);
        // Points on a face count as inside.
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
};

} // namespace Engine
