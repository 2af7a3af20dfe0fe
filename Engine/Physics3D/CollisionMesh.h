#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Resources/FieldVisitor.h"

namespace Engine {

// The triangles a MeshCollider is built from: a vertex list and three indices per triangle.
// A triangle's front is the side that cross(b - a, c - a) points to; rays meet only fronts.
struct CollisionMesh {
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;

    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    // Empty when usable; otherwise why not (indices not in threes, out of range, a vertex that is
    // not a finite number).
    std::string Validate() const;
    void VisitFields(FieldVisitor& v) {
        v.Field("vertices", vertices);
        v.Field("triangles", triangles);
    }
};

} // namespace Engine
