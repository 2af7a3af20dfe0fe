#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Physics2D/Collider2DRef.h"
#include "Engine/Physics2D/RaycastHit2D.h"

namespace Engine {

// The 2-D physics world: settings, the layer matrix and the queries. One step runs per fixed
// step of game time (none while the time scale is 0; queries still answer then). Every query
// first brings the world in line with the transforms, so code that moved an object sees it
// moved.
class Physics2D {
public:
    // Lengths inside the physics engine are world lengths times this: bodies of the life box
    // are 0.05 to 0.1 across, and the engine's tolerances (slop 0.005, 2 per step at most) are
    // made for bodies of about 1. At 5, 2 per step is 20 world units per second.
    static constexpr float kLengthScale = 5.0f;
    // Every layer but "Ignore Raycast" (2).
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr uint32_t kAllLayers = ~0u;

    static glm::vec2 gravity();
    static void SetGravity(glm::vec2 gravity);
    // Whether queries see triggers (true by default).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // The 32 x 32 matrix of layers whose colliders touch (all by default).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static uint32_t GetLayerCollisionMask(int layer);
    static void SetLayerCollisionMask(int layer, uint32_t mask);

    // The first collider on the mask along the ray. A collider holding the origin is hit at
    // distance 0 with the normal against the direction; a zero direction or a zero distance
    // probes the origin alone.
    static RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction, float distance = 1e30f,
                                uint32_t layerMask = kDefaultRaycastLayers);
    // The oldest collider on the mask holding the point, or none.
    static Collider2DRef OverlapPoint(glm::vec2 point, uint32_t layerMask = kDefaultRaycastLayers);
    // Every collider on the mask within the circle, once each, nearest first (by the distance
    // from the centre to the shape), equal distances oldest first.
    static std::vector<Collider2DRef> OverlapCircleAll(glm::vec2 point, float radius,
                                                       uint32_t layerMask = kDefaultRaycastLayers);
    // The same into a list the caller keeps (nothing allocated once it has grown); returns the count.
    static int OverlapCircleAll(glm::vec2 point, float radius, uint32_t layerMask, std::vector<Collider2DRef>& results);
    static Collider2DRef OverlapCircle(glm::vec2 point, float radius, uint32_t layerMask = kDefaultRaycastLayers);

    // Pushes pending transform and setting changes into the world now (queries and steps do it
    // themselves).
    static void SyncTransforms();
    // Registers the template names of the 2-D physics components. Safe to call more than once.
    static void RegisterComponentTypes();
};

} // namespace Engine
