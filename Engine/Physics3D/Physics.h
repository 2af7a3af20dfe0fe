#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Physics3D/RaycastHit.h"
#include "Engine/Render/Ray.h"
#include "Engine/Scene/Object.h"

namespace Engine {

class Collider;

// The 3-D world's settings and queries. Queries see every transform write made before them,
// hit triggers too, and skip disabled colliders and inactive objects.
class Physics {
public:
    // Every layer but "Ignore Raycast" (2): what a query without a mask looks at.
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);
    static constexpr uint32_t AllLayers = ~0u;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);
    // The layer matrix: colliders on two ignored layers neither touch nor report.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // The first collider along the ray within maxDistance. A convex collider holding the origin
    // is not hit; triangle surfaces are hit on their front faces only.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, uint32_t mask = DefaultRaycastLayers);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, uint32_t mask = DefaultRaycastLayers);

    // The first collider a sphere of the radius meets moving along the ray within maxDistance;
    // colliders it overlaps at its start are passed through. `hit.distance` is how far the
    // sphere's centre moved.
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity,
                           uint32_t mask = DefaultRaycastLayers);

    // Every collider within radius of the centre, each once, nearest first (by its closest
    // point), ties by creation order. Handles: an entry destroyed meanwhile reads as gone.
    static std::vector<ObjectRef<Collider>> OverlapSphere(const glm::vec3& centre, float radius,
                                                          uint32_t mask = DefaultRaycastLayers);
    // The same into a list the caller keeps (no allocation once it has grown); returns the count.
    static int OverlapSphere(const glm::vec3& centre, float radius, std::vector<ObjectRef<Collider>>& results,
                             uint32_t mask = DefaultRaycastLayers);
    static bool CheckSphere(const glm::vec3& centre, float radius, uint32_t mask = DefaultRaycastLayers);
    // Whether any collider touches the capsule around the segment p0–p1.
    static bool CheckCapsule(const glm::vec3& p0, const glm::vec3& p1, float radius, uint32_t mask = DefaultRaycastLayers);

    // Gravity and layer matrix back to their defaults, every pair and record dropped; a world
    // with nothing in it is made afresh, so that a run repeats the last one exactly (tests).
    static void ResetForTesting();
};

} // namespace Engine
