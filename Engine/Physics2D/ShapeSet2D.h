#pragma once
#include <glm/vec2.hpp>

#include "Engine/Physics2D/Affine2D.h"

namespace Engine {

// The convex pieces of one collider in its body's frame (engine units): a circle or a
// polygon of at most 8 vertices each, at most 3 pieces (a capsule is a box and two circles).
class ShapeSet2D {
public:
    static constexpr int kMaxShapes = 3;
    static constexpr int kMaxVertices = 8;
    struct Shape {
        bool circle = true;
        glm::vec2 center{0, 0};
        float radius = 0;
        int count = 0;
        glm::vec2 points[kMaxVertices];
    };

    void Clear() { count_ = 0; }
    // A circle of the collider's space through the map: the radius grows by the larger axis.
    void AddCircle(const Affine2D& map, glm::vec2 center, float radius);
    // A polygon of the collider's space through the map, welded and re-wound counter-clockwise
    // as its convex hull; a degenerate one (fewer than 3 distinct corners, no area) is left out.
    void AddPolygon(const Affine2D& map, const glm::vec2* points, int count);
    // A box centred at `center` with the given full size.
    void AddBox(const Affine2D& map, glm::vec2 center, glm::vec2 size);

    int count() const { return count_; }
    const Shape& operator[](int i) const { return shapes_[i]; }
    // Pieces refused as degenerate since the last Clear.
    int refused() const { return refused_; }
    void ClearRefused() { refused_ = 0; }

private:
    Shape shapes_[kMaxShapes];
    int count_ = 0;
    int refused_ = 0;
};

} // namespace Engine
