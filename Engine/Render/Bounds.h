#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// An axis-aligned box by its centre and half-size (extents).
struct Bounds {
    glm::vec3 center{0};
    glm::vec3 extents{0};

    constexpr Bounds() = default;
    Bounds(const glm::vec3& c, const glm::vec3& size) : center(c), extents(size * 0.5f) {}

    glm::vec3 size() const { return extents * 2.0f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    void SetMinMax(const glm::vec3& mn, const glm::vec3& mx);
    // Grows to hold the point (or the other box).
    void Encapsulate(const glm::vec3& point);
    void Encapsulate(const Bounds& other);
    bool Contains(const glm::vec3& point) const;
    bool Intersects(const Bounds& other) const;
    // The box around this one carried by the matrix (a rotated box grows to stay axis-aligned).
    Bounds Transformed(const glm::mat4& m) const;
    bool operator==(const Bounds&) const = default;
};

} // namespace Engine
