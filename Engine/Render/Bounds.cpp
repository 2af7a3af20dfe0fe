/*
 * Grows, tests and transforms boxes stored as centre and half-size, mostly by way of their min and
 * max corners.
 */
#include "Engine/Render/Bounds.h"

#include <cmath>
#include <glm/common.hpp>

namespace Engine {

void Bounds::SetMinMax(const glm::vec3& mn, const glm::vec3& mx) {
    // Halved first: mx - mn overflows for boxes wider than the float range.
    extents = mx * 0.5f - mn * 0.5f;
    // For mn = 2 and mx = 6, extents are 3 - 1 = 2 and the centre is 4.
    center = mn + extents;
}

void Bounds::Encapsulate(const glm::vec3& point) { SetMinMax(glm::min(min(), point), glm::max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    // Two opposite corners are enough: a box holding both holds all between them.
    Encapsulate(other.min());
    Encapsulate(other.max());
}

bool Bounds::Contains(const glm::vec3& p) const {
    const glm::vec3 mn = min(), mx = max();
    return p.x >= mn.x && p.y >= mn.y && p.z >= mn.z && p.x <= mx.x && p.y <= mx.y && p.z <= mx.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    const glm::vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    // The comparisons include equality, so boxes that only touch do intersect.
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

Bounds Bounds::Transformed(const glm::mat4& m) const {
    Bounds out;
    out.center = glm::vec3(m * glm::vec4(center, 1.0f));
    for (int row = 0; row < 3; ++row) {
        // Absolute values add up the farthest reach of the box's axes; with signs they could
        // cancel. Extents of 1 turned 45 degrees about y give 0.707 + 0.707 = 1.414 in x.
        out.extents[row] = std::fabs(m[0][row]) * extents.x + std::fabs(m[1][row]) * extents.y +
                           std::fabs(m[2][row]) * extents.z;
    }
    return out;
}

} // namespace Engine
