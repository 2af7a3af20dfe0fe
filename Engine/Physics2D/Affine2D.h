#pragma once
#include <glm/vec2.hpp>

namespace Engine {

// A 2-D affine map: p -> c0 * p.x + c1 * p.y + t. Poses colliders in their body's frame,
// scale and mirroring included.
struct Affine2D {
    glm::vec2 c0{1, 0};
    glm::vec2 c1{0, 1};
    glm::vec2 t{0, 0};

    glm::vec2 Apply(glm::vec2 p) const { return c0 * p.x + c1 * p.y + t; }
    // This map after `inner`.
    Affine2D operator*(const Affine2D& inner) const {
        return {c0 * inner.c0.x + c1 * inner.c0.y, c0 * inner.c1.x + c1 * inner.c1.y, Apply(inner.t)};
    }
    bool operator==(const Affine2D&) const = default;
    static Affine2D Scale(float sx, float sy) { return {{sx, 0}, {0, sy}, {0, 0}}; }
};

} // namespace Engine
