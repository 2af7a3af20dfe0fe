/*
 * Checks a triangle mesh and describes the first problem found, or returns an empty string. An
 * empty mesh passes.
 */
#include "Engine/Physics3D/CollisionMesh.h"

#include <cmath>

namespace Engine {

std::string CollisionMesh::Validate() const {
    if (triangles.size() % 3 != 0) return "the triangle list has " + std::to_string(triangles.size()) + " indices, not a multiple of 3";
    for (size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec3& p = vertices[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return "vertex " + std::to_string(i) + " is not a finite point";
    }
    for (size_t i = 0; i < triangles.size(); ++i) {
        // Indices count from 0, so with 4 vertices 3 is the last valid one; the message gives both
        // the position and the value.
        if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size()) {
            return "index " + std::to_string(i) + " (" + std::to_string(triangles[i]) + ") is outside the " +
                   std::to_string(vertices.size()) + " vertices";
        }
    }
    return {};
}

} // namespace Engine
